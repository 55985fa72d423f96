# Strict headless runs over the built pack with one file spoilt at a time: each run must fail,
# naming that file. The pack is linked file by file, so only the spoilt one is new.
file(GLOB pack RELATIVE ${ASSETS} ${ASSETS}/*)
# name | what goes in it | what the failure says
set(cases
    "bgm_riddle5.mp3|not a sound at all|cannot be played"
    "se_button.mp3|ID3 and then nothing|cannot be played"
    "background_title.png|<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60000\" height=\"60000\"/>|not a PNG or JPEG")
file(WRITE ${WORK}/script.txt "wait 1\nexpect-scene EscapeTitleScene\n")
foreach(entry ${cases})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 content)
  list(GET fields 2 why)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/assets)
  foreach(item ${pack})
    file(CREATE_LINK ${ASSETS}/${item} ${dir}/assets/${item} SYMBOLIC)
  endforeach()
  file(REMOVE ${dir}/assets/${name})
  file(WRITE ${dir}/assets/${name} "${content}")
  execute_process(COMMAND ${RUNNER} --headless --strict-assets --script ${WORK}/script.txt
                          --save ${dir}/save.db --assets ${dir}/assets
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 1)
    message(FATAL_ERROR "a spoilt ${name} gave exit ${result}, not 1:\n${err}")
  endif()
  string(REPLACE "." "\\." pattern "asset failed: ${name}: .*${why}")
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "the failure does not name ${name} (${why}):\n${err}")
  endif()
endforeach()
