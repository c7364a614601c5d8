# Programs for the browser. Every program that links the runtime gets what the runtime needs
# of Emscripten (qnb_web_program_options); a program that is to be a page of its own is made
# one with qnb_web_page.

# Link options of every program on the runtime:
#  - ASYNCIFY: the program's frame loop blocks; its waits unwind to the page and come back;
#  - FETCH: downloads go through the page's fetch; IDBFS and the pre-js: the home folder kept
#    across visits; a growing memory, since pictures and music are loaded as the program goes;
#  - SDL built from source reaches two JavaScript helpers only from its own audio code, which
#    the linker does not see; the list goes through a file, as the Makefile generator doubles
#    the "$" of a link option written out.
function(qnb_web_program_options target)
  set(functions ${PROJECT_BINARY_DIR}/qnb_sdl_js_functions.txt)
  file(WRITE ${functions} "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  target_link_options(${target} INTERFACE
    -fexceptions -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${functions}
    # The optimiser's passes at link time: a smaller module and faster ASYNCIFY unwinding
    # (test programs, marked QNB_NODE_TEST, link with lighter ones).
    $<$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<BOOL:$<TARGET_PROPERTY:QNB_NODE_TEST>>>>:-O2>
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/runtime/os/persistent_storage_emscripten.js")
endfunction()

# qnb_web_page(TARGET TITLE text ENDED text [MEDIA folder]): TARGET becomes TARGET.html with its
# .js, .wasm and, with MEDIA, a .data file that puts the folder beside the program (/Media),
# loaded before it starts. The page (runtime/web/page.html) shows the canvas scaled to the
# window, asks for a click when the browser holds sound back, and says ENDED when the program
# has ended.
function(qnb_web_page target)
  cmake_parse_arguments(PAGE "" "TITLE;ENDED;MEDIA" "" ${ARGN})
  set(QNB_PAGE_TITLE "${PAGE_TITLE}")
  set(QNB_PAGE_ENDED "${PAGE_ENDED}")
  set(QNB_PAGE_PROGRAM "${target}")
  set(shell ${CMAKE_CURRENT_BINARY_DIR}/${target}_page.html)
  configure_file(${PROJECT_SOURCE_DIR}/runtime/web/page.html ${shell} @ONLY)
  set_target_properties(${target} PROPERTIES SUFFIX .html)
  target_link_options(${target} PRIVATE -sMINIFY_HTML=0 "SHELL:--shell-file ${shell}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell}
               ${PROJECT_SOURCE_DIR}/runtime/os/persistent_storage_emscripten.js)
  if(PAGE_MEDIA)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${PAGE_MEDIA}@/Media")
  endif()
endfunction()

# Test programs run under node (the toolchain's emulator): they read the fixtures in the
# source tree and write temporary folders on the machine's own file system (NODERAWFS), and
# see the environment ctest gives them (TMPDIR, HOME, the test's variables). Pages never get
# these.
function(qnb_web_node_test_options target)
  set(environment ${PROJECT_SOURCE_DIR}/tests/support/node_environment_emscripten.js)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node "SHELL:--pre-js ${environment}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${environment})
  # The code is compiled as for the pages; only the link's whole-program optimisation (with
  # ASYNCIFY, most of a link's time) is lighter: a test program links in a fifth of the time.
  set_property(TARGET ${target} PROPERTY QNB_NODE_TEST ON)
  target_link_options(${target} PRIVATE -O1)
endfunction()
