# Cross build for 64-bit Windows with Debian's mingw-w64 (the -posix compilers: the -win32 ones
# lack std::mutex and std::thread). Libraries come from the prefix scripts/windows/deps.sh fills;
# programs built here run through Wine, so ctest and gtest_discover_tests work as on Linux.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# QNB_WINDOWS_PREFIX (variable or environment) names another prefix than the cache's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QNB_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QNB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QNB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QNB_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QNB_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${QNB_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

include("${CMAKE_CURRENT_LIST_DIR}/deps-prefix.cmake")
qnb_deps_prefix(QNB_WINDOWS_PREFIX windows)

set(CMAKE_FIND_ROOT_PATH /usr/${QNB_MINGW_TRIPLE} ${QNB_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${QNB_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks in the prefix alone and answers with the static link lines.
set(ENV{PKG_CONFIG_LIBDIR} "${QNB_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# One .exe with no DLLs beside it: the C and C++ runtimes and winpthreads are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
