# Runs one scenario: a fresh store (prepared from NAME.sql when present), then the script.
# NAME.sql may begin with a line "-- base: FILE" (FILE relative to this folder): FILE's rows go
# in first, and NAME.sql holds only what differs.
# NAME.2.txt, NAME.3.txt, ... run after NAME.txt, in that order, each as a new start of the
# program on the same store (the player quit and started the game again).
include(${CMAKE_CURRENT_LIST_DIR}/scenario_steps.cmake)
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(save ${WORK}/save.db)
scenario_prepare_store(${dir} ${name} ${save})
scenario_options(${dir} ${name} extra)
scenario_scripts(${dir} ${name} scripts)
foreach(script ${scripts})
  scenario_run(${script} ${save} ${WORK} "${extra}" out)
endforeach()
