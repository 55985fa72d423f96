# The Android build: libtollmere.so for SDL's activity, with SDL2 (libSDL2.so), SDL2_mixer
# (libSDL2_mixer.so, which the game opens when it first plays a sound) and, linked in, SDL2_image,
# SDL2_ttf, SQLite, libdeflate and libjpeg-turbo, each built from its released sources. docs/android.md gives
# the steps, the versions and where each source goes. The desktop's tests, benchmarks and tools
# are not built here: the asset pack comes from a desktop build (TOLLMERE_ASSET_PACK).

set(TOLLMERE_SDL2_SOURCE "" CACHE PATH "SDL2's source release (2.26 or later)")
set(TOLLMERE_SDL2_IMAGE_SOURCE "" CACHE PATH "SDL2_image's source release (2.6 or later)")
set(TOLLMERE_SDL2_MIXER_SOURCE "" CACHE PATH "SDL2_mixer's source release (2.6 or later)")
set(TOLLMERE_SDL2_TTF_SOURCE "" CACHE PATH "SDL2_ttf's source release (2.20 or later)")
set(TOLLMERE_SQLITE_SOURCE "" CACHE PATH "SQLite's amalgamation (sqlite3.c, sqlite3.h)")
set(TOLLMERE_LIBDEFLATE_SOURCE "" CACHE PATH "libdeflate's source release (1.15 or later)")
set(TOLLMERE_LIBJPEG_SOURCE "" CACHE PATH "libjpeg-turbo's source release (2.1 or later)")
foreach(dep SDL2 SDL2_IMAGE SDL2_MIXER SDL2_TTF LIBDEFLATE LIBJPEG)
  if(NOT EXISTS "${TOLLMERE_${dep}_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "TOLLMERE_${dep}_SOURCE must name the unpacked sources (docs/android.md)")
  endif()
endforeach()
if(NOT EXISTS "${TOLLMERE_SQLITE_SOURCE}/sqlite3.c")
  message(FATAL_ERROR "TOLLMERE_SQLITE_SOURCE must name SQLite's amalgamation (docs/android.md)")
endif()

# SDL itself is shared: its Java side loads libSDL2.so by name, and it has a JNI_OnLoad of its
# own, as the game's library does.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TOLLMERE_SDL2_SOURCE} sdl2 EXCLUDE_FROM_ALL)

# The add-ons build their own copies of what they need (stb for pictures, dr_mp3 for sounds,
# FreeType and HarfBuzz for fonts) and nothing the game does not read.
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
foreach(format AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV)
  set(SDL2IMAGE_${format} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
foreach(format CMD FLAC MOD MIDI OPUS VORBIS WAVPACK)
  set(SDL2MIXER_${format} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
# Pictures and fonts are linked into the game; the mixer stays a library of its own, opened when
# the first sound plays.
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${TOLLMERE_SDL2_IMAGE_SOURCE} sdl2_image EXCLUDE_FROM_ALL)
add_subdirectory(${TOLLMERE_SDL2_TTF_SOURCE} sdl2_ttf EXCLUDE_FROM_ALL)
set(BUILD_SHARED_LIBS ON)
add_subdirectory(${TOLLMERE_SDL2_MIXER_SOURCE} sdl2_mixer EXCLUDE_FROM_ALL)
set(BUILD_SHARED_LIBS OFF)

set(LIBDEFLATE_BUILD_STATIC_LIB ON CACHE BOOL "" FORCE)
set(LIBDEFLATE_BUILD_SHARED_LIB OFF CACHE BOOL "" FORCE)
set(LIBDEFLATE_BUILD_GZIP OFF CACHE BOOL "" FORCE)
add_subdirectory(${TOLLMERE_LIBDEFLATE_SOURCE} libdeflate EXCLUDE_FROM_ALL)

# libjpeg-turbo builds only as a project of its own: built and installed into the build tree
# with the same toolchain, then linked.
include(ExternalProject)
set(jpeg_prefix ${PROJECT_BINARY_DIR}/libjpeg)
ExternalProject_Add(
  libjpeg_turbo
  SOURCE_DIR ${TOLLMERE_LIBJPEG_SOURCE}
  INSTALL_DIR ${jpeg_prefix}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DANDROID_ABI=${ANDROID_ABI}
             -DANDROID_PLATFORM=${ANDROID_PLATFORM} -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR> -DCMAKE_INSTALL_LIBDIR=lib
             -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
             -DWITH_TURBOJPEG=OFF
  BUILD_BYPRODUCTS ${jpeg_prefix}/lib/libjpeg.a)
file(MAKE_DIRECTORY ${jpeg_prefix}/include)
add_library(tollmere_jpeg INTERFACE)
target_link_libraries(tollmere_jpeg INTERFACE ${jpeg_prefix}/lib/libjpeg.a)
target_include_directories(tollmere_jpeg INTERFACE ${jpeg_prefix}/include)
add_dependencies(tollmere_jpeg libjpeg_turbo)

add_library(tollmere_sqlite STATIC ${TOLLMERE_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(tollmere_sqlite PUBLIC ${TOLLMERE_SQLITE_SOURCE})
# The store opens no extensions, and a phone's SQLite needs no shell-side features.
target_compile_definitions(tollmere_sqlite PRIVATE SQLITE_THREADSAFE=1
                           SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)

find_package(Threads REQUIRED)

# The names the platform's and the game's build files use for their libraries on the desktop
# (pkg-config's), standing for the ones built here; fontconfig and libcurl have no Android side.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_image::SDL2_image-static
                                                SDL2_ttf::SDL2_ttf-static)
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
add_library(PkgConfig::LIBDEFLATE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBDEFLATE INTERFACE libdeflate::libdeflate_static)
add_library(PkgConfig::LIBJPEG ALIAS tollmere_jpeg)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_link_libraries(SQLite::SQLite3 INTERFACE tollmere_sqlite)
# The platform builds on SDL_mixer's header and opens the library itself.
get_target_property(SDL2_MIXER_INCLUDE_DIRS SDL2_mixer::SDL2_mixer INTERFACE_INCLUDE_DIRECTORIES)
set(CURL_INCLUDE_DIRS "")

add_subdirectory(platform)
add_subdirectory(game)

# The game's library: SDL's activity loads it after libSDL2.so and calls its SDL_main.
add_library(tollmere SHARED ${TOLLMERE_ANDROID_HOST_SOURCES})
target_include_directories(tollmere PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tollmere PRIVATE game platform SDL2::SDL2 log android)
# The mixer goes into the APK beside the game, which opens it by name.
add_dependencies(tollmere SDL2_mixer::SDL2_mixer)
set_target_properties(tollmere PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
foreach(dep SDL2::SDL2 SDL2_mixer::SDL2_mixer)
  get_target_property(real ${dep} ALIASED_TARGET)
  if(real)
    set_target_properties(${real} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
  endif()
endforeach()
