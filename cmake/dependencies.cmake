# The libraries the platform and the game build on, found once for the project and for the fuzz
# build (fuzz/), which builds the same platform and game libraries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
# The game opens SDL_mixer and libcurl when it first needs them; it builds on their headers.
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# JPEGs are decoded with libjpeg-turbo directly, which lets a decode be cut short.
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
