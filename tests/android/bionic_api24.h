// Forced into every source of the Android compile check: the C library there is glibc's
// headers standing in for bionic, which lacks some of glibc's functions at API level 24 (they
// came in 28 and later). Each header is read first, then the names are poisoned, so a source
// that calls one fails the check as it would fail to link on a phone. (The C++ library's own
// headers are read first too: they name some of these in code for other systems.)
#pragma once

#include <glob.h>
#include <malloc.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <shared_mutex>
#include <thread>

// API 28: posix_spawn and its attributes, getrandom, getentropy, glob, aligned_alloc.
#pragma GCC poison posix_spawn posix_spawnp posix_spawn_file_actions_init
#pragma GCC poison posix_spawnattr_init getrandom getentropy glob globfree aligned_alloc
// API 26: glibc's allocator tuning.
#pragma GCC poison mallopt
// API 29 and 30.
#pragma GCC poison reallocarray timespec_get memfd_create pthread_cond_clockwait

// Code that only glibc's allocator or headers want is written under __GLIBC__, which bionic does
// not define: from here on, neither does the stand-in.
#undef __GLIBC__
#undef __GLIBC_MINOR__
