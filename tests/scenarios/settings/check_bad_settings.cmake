# A bad settings file stops the start: non-zero exit, a message naming the file, line and key,
# and no store written.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/script.txt "wait 1\n")
execute_process(COMMAND ${RUNNER} --headless --script ${WORK}/script.txt --save ${WORK}/save.db
                        --config ${CONF}
                RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "a bad settings file did not stop the start")
endif()
if(NOT err MATCHES "bad\\.conf:3: imobile\\.media")
  message(FATAL_ERROR "the message does not name the file, line and key:\n${err}")
endif()
if(EXISTS ${WORK}/save.db)
  message(FATAL_ERROR "the store was opened before the settings were checked")
endif()
if(err MATCHES "14101")
  message(FATAL_ERROR "the message shows the value in full:\n${err}")
endif()
