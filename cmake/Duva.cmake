# Build helpers shared by every folder of the tree.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# Media headers only: the libraries are loaded at run time and never linked
# (only --cflags are taken, so a direct call fails to link).
pkg_check_modules(DUVA_FFMPEG REQUIRED libavutil libswresample libswscale libavcodec
                  libavformat libavfilter libavdevice)
pkg_check_modules(DUVA_SDL REQUIRED sdl)
add_library(duva_media_headers INTERFACE)
target_include_directories(duva_media_headers SYSTEM INTERFACE ${DUVA_FFMPEG_INCLUDE_DIRS})
target_compile_options(duva_media_headers INTERFACE ${DUVA_FFMPEG_CFLAGS_OTHER})
add_library(duva_sdl_headers INTERFACE)
target_include_directories(duva_sdl_headers SYSTEM INTERFACE ${DUVA_SDL_INCLUDE_DIRS})
target_compile_options(duva_sdl_headers INTERFACE ${DUVA_SDL_CFLAGS_OTHER})

# The environment every test runs in, also when ctest is called by hand.
set(DUVA_TEST_ENVIRONMENT
  DUVA_NO_POWEROFF=1
  SDL_VIDEODRIVER=dummy
  SDL_AUDIODRIVER=dummy
  DUVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  DUVA_BINARY_DIR=${CMAKE_BINARY_DIR})

function(duva_add_if_present dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
  endif()
endfunction()

# Sources of the current folder and its subfolders, leaving out subfolders
# that are areas of their own (they hold a CMakeLists.txt).
function(duva_collect_sources out)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(sub ${list} DIRECTORY)
    list(FILTER all EXCLUDE REGEX "^${sub}/")
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Batches: a folder's C++ sources compiled a few at a time in one compiler run,
# which reads the headers they share once instead of once a file; most of the
# build's time goes to those headers. A batch includes its sources by their
# path from the project root (the include root), so a clone elsewhere makes the
# same batch files and hits the compiler cache. Names local to a file (an
# anonymous namespace, static) must differ from those of the other files of
# its library or test program; a source that cannot be batched is named in
# ALONE and compiled by itself.
option(DUVA_BATCH "Compile each folder's sources in batches" ON)
set(DUVA_BATCH_SIZE 8 CACHE STRING "Sources a batch holds")

# duva_batch_sources(<target> <sources-var> [ALONE <files>...]): replaces the
# C++ sources in <sources-var> by batch files of them.
function(duva_batch_sources target sources_var)
  cmake_parse_arguments(ARG "" "" "ALONE" ${ARGN})
  set(sources ${${sources_var}})
  if(NOT DUVA_BATCH)
    return()
  endif()
  set(alone "")
  foreach(file IN LISTS ARG_ALONE)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT file IN_LIST sources)
      message(FATAL_ERROR "${target}: ALONE names ${file}, not one of its sources")
    endif()
    list(APPEND alone ${file})
  endforeach()
  set(kept "")
  set(batched "")
  foreach(file IN LISTS sources)
    if(file MATCHES "\\.cpp$" AND NOT file IN_LIST alone)
      list(APPEND batched ${file})
    else()
      list(APPEND kept ${file})
    endif()
  endforeach()
  list(SORT batched)
  list(LENGTH batched count)
  # GCC takes every source a batch includes for a header and warns of test
  # fixtures in an anonymous namespace, which are sound in a source.
  set(head "#if !defined(__clang__)\n#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n#endif\n")
  set(index 0)
  set(batch 0)
  set(content "${head}")
  foreach(file IN LISTS batched)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR in_batch "${index} % ${DUVA_BATCH_SIZE}")
    if(in_batch EQUAL 0 OR index EQUAL count)
      set(out ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${batch}.cpp)
      # Written only when it changes, so a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT ${out} CONTENT "${content}")
      list(APPEND kept ${out})
      math(EXPR batch "${batch} + 1")
      set(content "${head}")
    endif()
  endforeach()
  set(${sources_var} ${kept} PARENT_SCOPE)
endfunction()

# duva_library(<target> [DEPENDS <targets>...] [PRIVATE <targets>...] [ALONE <files>...])
# A static library of every source of the current folder; the project root
# is the include root ("platform/base/Exception.h").
function(duva_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE;ALONE" ${ARGN})
  duva_collect_sources(sources)
  duva_batch_sources(${target} sources ALONE ${ARG_ALONE})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} Threads::Threads PRIVATE ${ARG_PRIVATE})
  # The program's own libraries (not the tests' helpers), for the test that
  # links them all into one program.
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder MATCHES "^tests/")
    set_property(GLOBAL APPEND PROPERTY DUVA_TREE_LIBRARIES ${target})
  endif()
endfunction()

# duva_test(<target> [DEPENDS <targets>...] [NO_MAIN] [TIMEOUT <s>] [SERIAL] [ALONE <files>...])
# One test program from every source of the current folder, each of its
# cases a test of its own under CTest.
function(duva_test target)
  cmake_parse_arguments(ARG "NO_MAIN;SERIAL" "TIMEOUT" "DEPENDS;ALONE" ${ARGN})
  duva_collect_sources(sources)
  duva_batch_sources(${target} sources ALONE ${ARG_ALONE})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  if(NOT ARG_NO_MAIN)
    # The shared main, and the process-state keepers of what the program links,
    # known once the folder has added all its libraries.
    target_link_libraries(${target} PRIVATE duva_test_main)
    # (EVAL: a deferred call reads its arguments only when it runs.)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL duva_link_process_state_keepers ${target})")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # Every run (discovery and each case) goes through "cmake -E env": a list
  # value in ENVIRONMENT would lose all but its first variable on the way
  # through test discovery.
  set_target_properties(${target} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${DUVA_TEST_ENVIRONMENT}")
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# Every target <target> links, directly or through others.
function(duva_linked_targets target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs interface)
      if(lib AND TARGET ${lib})
        list(APPEND queue ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Links a test program with the keeper of each library it links whose state
# is process-wide (tests/support/state).
function(duva_link_process_state_keepers target)
  duva_linked_targets(${target} linked)
  get_property(keepers GLOBAL PROPERTY DUVA_PROCESS_STATE_KEEPERS)
  foreach(pair IN LISTS keepers)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 library)
    list(GET pair 1 keeper)
    if(library IN_LIST linked)
      target_link_libraries(${target} PRIVATE ${keeper})
    endif()
  endforeach()
endfunction()

# duva_bench(<target> [DEPENDS <targets>...] [ALONE <files>...]): built with the tree, run by hand.
function(duva_bench target)
  cmake_parse_arguments(ARG "" "" "DEPENDS;ALONE" ${ARGN})
  duva_collect_sources(sources)
  duva_batch_sources(${target} sources ALONE ${ARG_ALONE})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/DuvaResources.cmake)
