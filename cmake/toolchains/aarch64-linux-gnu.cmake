# Cross-building for 64-bit ARM Linux on Debian, against the arm64 packages of a multiarch
# install (scripts/cross-test installs them). The programs it makes run here under qemu's user
# emulation, through binfmt, so the tests and the build's own tools run as if native.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# CC and CXX may name another cross compiler of the same target (clang --target=...).
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
endif()
# CMake finds the target's binutils (CMAKE_OBJCOPY: aarch64-linux-gnu-objcopy) by the compiler's
# prefix; tests/tools/installed_copy.sh is given it.

# binfmt runs arm64 programs through qemu by itself; CMake still wants an emulator named before
# it runs a program it built (the asset generator, test discovery), and env runs it as it is.
# (qemu-aarch64-static -L /usr/aarch64-linux-gnu in its place hangs at the first HTTP request.)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env)

# Libraries and headers come from the arm64 side of /usr (multiarch); programs run during the
# build (pkg-config, javac) are the machine's own.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# The bridge tests load the arm64 JVM (jni.h, libjvm); classes are compiled by the machine's
# own javac, which is quicker than the arm64 one under emulation.
if(NOT JAVA_HOME AND EXISTS /usr/lib/jvm/java-17-openjdk-arm64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-arm64)
endif()
find_program(Java_JAVAC_EXECUTABLE javac)
