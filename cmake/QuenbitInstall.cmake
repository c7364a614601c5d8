# What `cmake --install` puts where (and so what the Debian package holds):
#   include/quenbit/quenbit.h        the public header: #include <quenbit/quenbit.h>
#   include/quenbit/runtime/...      every runtime header, folders kept, so a program may also
#                                    write #include "runtime/quenbit.h" as inside this tree
#   lib/libquenbit.a                 the runtime (libquenbit.so too with QNB_BUILD_SHARED=ON)
#   bin/packtool                     the pack file tool
#   lib/cmake/Quenbit/               find_package(Quenbit) -> Quenbit::quenbit
#   lib/pkgconfig/quenbit.pc         pkg-config --cflags --libs --static quenbit
#   share/doc/quenbit/               the command reference and the example programs with their
#                                    media script
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QNB_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quenbit)
set(QNB_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quenbit)
set(QNB_LIBRARY_TARGETS quenbit)
if(TARGET quenbit_shared)
  list(APPEND QNB_LIBRARY_TARGETS quenbit_shared)
endif()

# Headers are globbed at install time, so a header added to any runtime folder is installed
# without an edit here.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/runtime/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quenbit/runtime
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/include/quenbit/quenbit.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quenbit)
install(TARGETS ${QNB_LIBRARY_TARGETS} EXPORT QuenbitTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET packtool)
  install(TARGETS packtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT QuenbitTargets NAMESPACE Quenbit:: DESTINATION ${QNB_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuenbitConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/QuenbitConfig.cmake
                              INSTALL_DESTINATION ${QNB_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuenbitConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuenbitConfig.cmake
              ${PROJECT_BINARY_DIR}/QuenbitConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/QuenbitDependencies.cmake
        DESTINATION ${QNB_CMAKE_PACKAGE_DIR})

# pkg-config serves programs built on Linux against the installed runtime; the Windows build
# ships a program, not a library to build against.
if(QNB_PLATFORM STREQUAL "linux")
  # quenbit.pc finds its prefix from its own folder, so the same file serves any install prefix
  # (cmake --install --prefix, the Debian package's /usr).
  file(RELATIVE_PATH QNB_PC_PREFIX_FROM_PCDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" QNB_PC_PREFIX_FROM_PCDIR "${QNB_PC_PREFIX_FROM_PCDIR}")
  # Linking the static runtime takes the libraries it links, as they are installed here: shared.
  # They go into Libs.private as link flags, not into Requires.private: with --static,
  # pkg-config would then also ask for those libraries' own private dependencies, as if they
  # were static too, and Debian does not ship most of those as static libraries.
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --libs ${QNB_PKGCONFIG_MODULES}
                  OUTPUT_VARIABLE QNB_PC_LIBS_PRIVATE OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND QNB_PC_LIBS_PRIVATE " -lpthread")
  foreach(library ${CMAKE_DL_LIBS})
    string(APPEND QNB_PC_LIBS_PRIVATE " -l${library}")
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/quenbit.pc.in ${PROJECT_BINARY_DIR}/quenbit.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/quenbit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/commands.md DESTINATION ${QNB_DOC_DIR})
# The examples' sources with the script that makes their media (the font picture is the
# disk's, made by tools/mediagen, and is not installed).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${QNB_DOC_DIR}/examples
        FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.py" PATTERN "*.txt"
        PATTERN "CMakeLists.txt" EXCLUDE)
