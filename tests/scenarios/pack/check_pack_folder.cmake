# The asset folder as a whole, from the game's command line: a missing or empty folder, and the
# built pack with files gone from its list, stop the start with one line that names the folder
# and how to make the pack; another art pack (no list) missing a picture still plays, the picture
# logged as a skip, and fails only with --strict-assets.
cmake_policy(VERSION 3.24)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)
file(WRITE ${WORK}/script.txt "wait 1\nexpect-scene EscapeTitleScene\n")
file(WRITE ${WORK}/skip.txt
     "wait 1\nexpect-scene EscapeTitleScene\nexpect-log asset background_title.png: not found\n")

# A copy of the pack, file by file as links, without the names given.
function(pack_copy dir)
  file(GLOB items RELATIVE ${ASSETS} ${ASSETS}/*)
  file(MAKE_DIRECTORY ${dir})
  set(without ${ARGN})
  foreach(item ${items})
    if(NOT item IN_LIST without)
      file(CREATE_LINK ${ASSETS}/${item} ${dir}/${item} SYMBOLIC)
    endif()
  endforeach()
endfunction()
pack_copy(${WORK}/incomplete se_button.mp3 background_title.png)
pack_copy(${WORK}/other pack-manifest.txt background_title.png)

function(start assets script)
  execute_process(COMMAND ${RUNNER} --headless --script ${WORK}/${script}
                          --save ${WORK}/save-${assets}.db --assets ${WORK}/${assets} ${ARGN}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  set(result ${result} PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# folder | what the line says of it
set(refused
    "none|is missing"
    "empty|is empty"
    "incomplete|is incomplete \\(2 of the [0-9]+ files its pack-manifest.txt lists are missing, background_title.png first\\)")
foreach(entry ${refused})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 folder)
  list(GET fields 1 says)
  start(${folder} script.txt)
  set(line "^tollmere: the asset folder ${WORK}/${folder} ${says}; make the pack with: cmake --build [^\n]+ --target assets\n$")
  if(NOT result EQUAL 1 OR NOT err MATCHES "${line}")
    message(FATAL_ERROR "the ${folder} folder gave exit ${result}, not 1 with one line:\n${err}")
  endif()
  if(EXISTS ${WORK}/save-${folder}.db)
    message(FATAL_ERROR "the store was opened before the ${folder} folder was checked")
  endif()
endforeach()

start(other skip.txt)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "another pack missing one picture did not play (exit ${result}):\n${err}")
endif()
start(other script.txt --strict-assets)
if(NOT result EQUAL 1 OR NOT err MATCHES "asset failed: background_title.png: not found")
  message(FATAL_ERROR "a strict run on it gave exit ${result}:\n${err}")
endif()
