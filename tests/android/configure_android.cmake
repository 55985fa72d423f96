# The Android branch of the build configures, on stand-ins for the NDK's toolchain file and for
# the libraries' sources, and makes the game's library and nothing of the desktop's.
# cmake -DSOURCE=... -DWORK=... -P configure_android.cmake
file(REMOVE_RECURSE ${WORK})
set(fake ${CMAKE_CURRENT_LIST_DIR}/fake)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DCMAKE_TOOLCHAIN_FILE=${fake}/toolchain.cmake
          -DTOLLMERE_SDL2_SOURCE=${fake}/SDL2 -DTOLLMERE_SDL2_IMAGE_SOURCE=${fake}/SDL2_image
          -DTOLLMERE_SDL2_MIXER_SOURCE=${fake}/SDL2_mixer -DTOLLMERE_SDL2_TTF_SOURCE=${fake}/SDL2_ttf
          -DTOLLMERE_SQLITE_SOURCE=${fake}/sqlite -DTOLLMERE_LIBDEFLATE_SOURCE=${fake}/libdeflate
          -DTOLLMERE_LIBJPEG_SOURCE=${fake}/libjpeg-turbo
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the Android build does not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target help OUTPUT_VARIABLE targets)
foreach(wanted tollmere platform game tollmere_sqlite libjpeg_turbo)
  if(NOT targets MATCHES "\\.\\.\\. ${wanted}\n")
    message(FATAL_ERROR "the Android build has no target ${wanted}:\n${targets}")
  endif()
endforeach()
foreach(desktop assetgen platform_tests host tollmere_testhost)
  if(targets MATCHES "\\.\\.\\. ${desktop}\n")
    message(FATAL_ERROR "the Android build makes the desktop's ${desktop}")
  endif()
endforeach()
message("the Android build configures")
