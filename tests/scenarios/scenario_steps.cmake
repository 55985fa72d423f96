# The steps of a scenario run, shared by run_scenario.cmake and the checks built on it.
# Callers set RUNNER, STOREPREP and ASSETS.

# A fresh store at SAVE from NAME.sql (and the base it names), or none when there is no NAME.sql.
function(scenario_prepare_store dir name save)
  if(NOT EXISTS ${dir}/${name}.sql)
    return()
  endif()
  set(sql ${dir}/${name}.sql)
  file(STRINGS ${sql} first LIMIT_COUNT 1)
  if(first MATCHES "^-- base: *(.+)$")
    string(STRIP "${CMAKE_MATCH_1}" base)
    if(NOT EXISTS ${dir}/${base})
      message(FATAL_ERROR "${name}.sql: no base file ${base}")
    endif()
    list(PREPEND sql ${dir}/${base})
  endif()
  execute_process(COMMAND ${STOREPREP} ${save} ${sql} RESULT_VARIABLE prep)
  if(NOT prep EQUAL 0)
    message(FATAL_ERROR "storeprep failed for ${name}.sql")
  endif()
endfunction()

# The options NAME.conf and NAME.strict ask for.
function(scenario_options dir name out)
  set(extra)
  if(EXISTS ${dir}/${name}.conf)
    list(APPEND extra --config ${dir}/${name}.conf)
  endif()
  if(EXISTS ${dir}/${name}.strict)
    list(APPEND extra --strict-assets)
  endif()
  set(${out} "${extra}" PARENT_SCOPE)
endfunction()

# NAME.txt, then NAME.2.txt, NAME.3.txt, ... as long as they follow on.
function(scenario_scripts dir name out)
  set(scripts ${dir}/${name}.txt)
  set(n 2)
  while(EXISTS ${dir}/${name}.${n}.txt)
    list(APPEND scripts ${dir}/${name}.${n}.txt)
    math(EXPR n "${n} + 1")
  endwhile()
  set(${out} "${scripts}" PARENT_SCOPE)
endfunction()

# One start of the program on SCRIPT; stops the check when it fails. OUT gets what it printed
# on standard output, OUT_err what it logged.
function(scenario_run script save work extra out)
  execute_process(COMMAND ${RUNNER} --headless --trace --script ${script} --save ${save}
                          --assets ${ASSETS} ${extra}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE result
                  OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT result EQUAL 0)
    message("${stdout}${stderr}")
    get_filename_component(shown ${script} NAME)
    message(FATAL_ERROR "scenario ${shown} exited ${result}")
  endif()
  set(${out} "${stdout}" PARENT_SCOPE)
  set(${out}_err "${stderr}" PARENT_SCOPE)
endfunction()
