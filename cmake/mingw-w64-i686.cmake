# Cross-compiling for 32-bit Windows with MinGW-w64:
#   cmake -S . -B build-dll -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# scripts/build-dll does this with the options that suit the engine alone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TSN_MINGW_PREFIX i686-w64-mingw32)

# The win32 thread model keeps thread_local on the Windows TLS API; the posix
# flavour would make every DLL we build import the winpthread library. The
# Windows build of the tests takes the posix one (TSN_MINGW_THREADS=posix),
# since GoogleTest needs std::mutex, and links it in statically.
set(TSN_MINGW_THREADS win32 CACHE STRING "Thread model of the MinGW-w64 compilers: win32 or posix")
find_program(TSN_MINGW_CC NAMES ${TSN_MINGW_PREFIX}-gcc-${TSN_MINGW_THREADS} ${TSN_MINGW_PREFIX}-gcc REQUIRED)
find_program(TSN_MINGW_CXX NAMES ${TSN_MINGW_PREFIX}-g++-${TSN_MINGW_THREADS} ${TSN_MINGW_PREFIX}-g++ REQUIRED)
set(CMAKE_C_COMPILER ${TSN_MINGW_CC})
set(CMAKE_CXX_COMPILER ${TSN_MINGW_CXX})
set(CMAKE_RC_COMPILER ${TSN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TSN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A DLL that a caller drops beside its program must not need the compiler's
# own runtime DLLs: link libgcc and libstdc++ into it.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
if(TSN_MINGW_THREADS STREQUAL "posix")
  # Nor the posix thread library: the test build's tsn.dll would not load
  # without a winpthread DLL beside it.
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
