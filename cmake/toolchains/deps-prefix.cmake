# qnb_deps_prefix(VAR TARGET): where a cross target's libraries are. VAR given with -D or in
# the environment wins; then $QNB_DEPS_CACHE/TARGET; then the cache the dependency scripts
# fill, ~/.cache/quenbit-deps/TARGET. VAR is cached and handed to try_compile projects, which
# read the toolchain file again.
macro(qnb_deps_prefix var target)
  if(NOT ${var})
    if(DEFINED ENV{${var}})
      set(${var} "$ENV{${var}}")
    elseif(DEFINED ENV{QNB_DEPS_CACHE})
      set(${var} "$ENV{QNB_DEPS_CACHE}/${target}")
    else()
      set(${var} "$ENV{HOME}/.cache/quenbit-deps/${target}")
    endif()
  endif()
  set(${var} "${${var}}" CACHE PATH "Prefix of the ${target} libraries")
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ${var})
endmacro()
