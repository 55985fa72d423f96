# The explorer's speed and size: a small search on one worker (states per second per core), then
# the whole default search on every core (its time and peak memory, against the goals of at most
# five minutes and 4 GiB), and how much of one worker's speed each worker keeps in it.
# Callers set RUNNER and ASSETS; JOBS (default: every core) and SCALE (default 1) may be set.
foreach(path RUNNER ASSETS)
  get_filename_component(${path} ${${path}} ABSOLUTE)
endforeach()
if(NOT SCALE)
  set(SCALE 1)
endif()

# Runs the explorer; sets <out>_states, _seconds, _workers, _per_second, _mib from its figures.
function(explore out)
  execute_process(COMMAND ${RUNNER} --explore --assets ${ASSETS} ${ARGN}
                  OUTPUT_VARIABLE report ERROR_VARIABLE figures RESULT_VARIABLE result)
  if(NOT figures MATCHES "explore: ([0-9]+) states, [0-9]+ actions tried in ([0-9.]+) s on ([0-9]+) workers: ([0-9]+) states/s[^\n]*peak memory ([0-9]+) MiB")
    message(FATAL_ERROR "the explorer gave no figures (exit ${result}):\n${figures}")
  endif()
  set(${out}_states ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${out}_seconds ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(${out}_workers ${CMAKE_MATCH_3} PARENT_SCOPE)
  set(${out}_per_second ${CMAKE_MATCH_4} PARENT_SCOPE)
  set(${out}_mib ${CMAKE_MATCH_5} PARENT_SCOPE)
  message("${figures}")
endfunction()

message("-- one worker, a small search (--scale 0.02)")
explore(one --jobs 1 --scale 0.02)
set(jobs)
if(JOBS)
  set(jobs --jobs ${JOBS})
endif()
message("-- every core, the whole default search (--scale ${SCALE})")
explore(all ${jobs} --scale ${SCALE})

math(EXPR kept "${all_per_second} * 100 / (${all_workers} * ${one_per_second})")
string(REGEX REPLACE "\\..*" "" whole_seconds "${all_seconds}")
set(time_goal "within")
if(whole_seconds GREATER 300)
  set(time_goal "over")
endif()
set(memory_goal "within")
if(all_mib GREATER 4096)
  set(memory_goal "over")
endif()
message("one worker: ${one_per_second} states/s")
message("${all_workers} workers: ${all_per_second} states/s, ${kept} % of one worker's speed each")
message("the whole search: ${all_states} states in ${all_seconds} s (${time_goal} the goal of 300 s), "
        "peak memory ${all_mib} MiB (${memory_goal} the goal of 4096 MiB)")
