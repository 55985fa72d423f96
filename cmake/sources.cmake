# The sources of a library for one kind of build. Beside the shared files, one that ends
# _android.cpp or _jni.cpp (JNI, which needs jni.h) goes only into the Android library, and one
# that ends _desktop.cpp only into the desktop's. The Android compile check (tests/android) asks
# for the Android list on the desktop.
#   tollmere_sources(OUT DIR ANDROID|DESKTOP [RECURSE])
function(tollmere_sources out dir kind)
  if("RECURSE" IN_LIST ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  if(kind STREQUAL "ANDROID")
    list(FILTER found EXCLUDE REGEX ".*_desktop\\.cpp$")
  else()
    list(FILTER found EXCLUDE REGEX ".*_(android|jni)\\.cpp$")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Which kind this build is.
if(ANDROID)
  set(TOLLMERE_KIND ANDROID)
else()
  set(TOLLMERE_KIND DESKTOP)
endif()

# The Android library's host: the Android host, its native entry and the platform's start; the
# desktop's window, runner and recorder stay out.
set(TOLLMERE_ANDROID_HOST_SOURCES ${PROJECT_SOURCE_DIR}/host/android.cpp
    ${PROJECT_SOURCE_DIR}/host/main_android.cpp ${PROJECT_SOURCE_DIR}/host/platform_setup.cpp)
