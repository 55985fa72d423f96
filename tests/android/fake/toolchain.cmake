# Stands in for the NDK's toolchain file so that the Android branch of the build configures
# here: ANDROID set as the NDK's file sets it, this machine's compilers, and no program linked
# while configuring (there is no bionic to link against).
set(ANDROID ON)
set(ANDROID_PLATFORM android-24)
set(ANDROID_ABI arm64-v8a)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
