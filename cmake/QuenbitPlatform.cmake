# The system the runtime is built for. Each system has its own files in the runtime, named
# by suffix: *_posix and *_linux (Linux), *_win32 (Windows), *_emscripten (the browser).
# QNB_PLATFORM_SUFFIXES lists the suffixes whose files this build compiles; a file with any
# other system's suffix is never compiled. The browser offers most of POSIX (files, folders,
# the environment), so it compiles the *_posix files too, except where a file of its own
# stands in: name_emscripten.cpp replaces name_posix.cpp and a plain name.cpp.
if(WIN32)
  set(qnb_host_platform win32)
elseif(EMSCRIPTEN)
  set(qnb_host_platform emscripten)
else()
  set(qnb_host_platform linux)
endif()
set(QNB_PLATFORM ${qnb_host_platform} CACHE STRING "The system to build the runtime for: linux, win32 or emscripten")
set_property(CACHE QNB_PLATFORM PROPERTY STRINGS linux win32 emscripten)

set(QNB_SYSTEM_SUFFIXES posix linux win32 emscripten)
if(QNB_PLATFORM STREQUAL "linux")
  set(QNB_PLATFORM_SUFFIXES posix linux)
elseif(QNB_PLATFORM STREQUAL "win32")
  set(QNB_PLATFORM_SUFFIXES win32)
elseif(QNB_PLATFORM STREQUAL "emscripten")
  set(QNB_PLATFORM_SUFFIXES posix emscripten)
else()
  message(FATAL_ERROR "QNB_PLATFORM is '${QNB_PLATFORM}': linux, win32 or emscripten")
endif()

# The system libraries the platform layer calls into, beyond the C library.
if(QNB_PLATFORM STREQUAL "win32")
  # shell32: known folders, ShellExecuteExW, CommandLineToArgvW; ole32: CoTaskMemFree; uuid: the
  # known folders' ids; winmm: timeBeginPeriod; advapi32: the registry; ws2_32, iphlpapi and
  # crypt32: sockets, the machine's addresses and the certificate store (static OpenSSL too).
  set(QNB_PLATFORM_LIBRARIES shell32 ole32 uuid winmm advapi32 ws2_32 iphlpapi crypt32)
else()
  set(QNB_PLATFORM_LIBRARIES "")
endif()

# The sources of `sources` this platform compiles, in `out`: those without a system suffix and
# those with one of this platform's.
function(qnb_platform_sources out)
  set(kept)
  foreach(source ${ARGN})
    get_filename_component(stem ${source} NAME_WE)
    set(keep TRUE)
    foreach(suffix ${QNB_SYSTEM_SUFFIXES})
      if(stem MATCHES "_${suffix}$" AND NOT suffix IN_LIST QNB_PLATFORM_SUFFIXES)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep AND QNB_PLATFORM STREQUAL "emscripten" AND NOT stem MATCHES "_emscripten$")
      get_filename_component(folder ${source} DIRECTORY)
      string(REGEX REPLACE "_posix$" "" base ${stem})
      if(EXISTS ${folder}/${base}_emscripten.cpp)
        set(keep FALSE)
      endif()
    endif()
    if(keep)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

if(QNB_PLATFORM STREQUAL "emscripten")
  include(${CMAKE_CURRENT_LIST_DIR}/QuenbitWeb.cmake)
endif()
