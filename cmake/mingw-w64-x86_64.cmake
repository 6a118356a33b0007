# Cross-building the tools as 64-bit Windows programs with Debian's mingw-w64 (posix
# threads). scripts/test-windows uses it; by hand:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_qv_triplet x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${_qv_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_qv_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_qv_triplet}-windres)

# Libraries and headers come from the cross environment and from the prefixes named in
# QV_WINDOWS_PREFIXES (where scripts/test-windows keeps what it cross-builds, GoogleTest
# among them); programs run on the build machine.
set(QV_WINDOWS_PREFIXES "" CACHE STRING "Prefixes of libraries cross-built for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QV_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${_qv_triplet} ${QV_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each program is one file: the compiler's own runtime (libstdc++, libgcc, winpthread) is
# linked in, so nothing needs to be found beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine, both when ctest runs them and when the build lists their
# tests (scripts/windows/wine-run keeps them in the prefix scripts/test-windows set up;
# wine-test-run starts again a program Wine did not start).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-test-run)
# Listing a program's tests under Wine can take longer than the 5 seconds GoogleTest's
# discovery allows, above all while a new Wine prefix is still starting its services.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_TIMEOUT 120)
