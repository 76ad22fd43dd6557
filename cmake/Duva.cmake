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
# same batch files and hits the compiler cache.
#
# Sources of one batch share a translation unit, so the batches are made from
# what each source declares at file scope: a source never shares a batch with
# one that so much as mentions a name it defines (a helper in an anonymous
# namespace, a static, a type), nor with one that includes a header of the
# tree that declares such a name where the source itself does not, since the
# name would clash or, worse, pick the other declaration's overload without a
# word; a source's macros are undefined after it; and a source with a
# using-directive at file scope ends its batch, so the names it brings in reach
# no other source. A source that still cannot be batched is named in ALONE and
# compiled by itself.
option(DUVA_BATCH "Compile each folder's sources in batches" ON)
option(DUVA_PCH "Precompile the test frameworks' headers for each test program" ON)
set(DUVA_BATCH_SIZE 8 CACHE STRING "Sources a batch holds at most")

# duva_file_facts(<file> <prefix>): in <prefix>_names the names <file>
# declares outside a class (on its lines that start in the first column, as
# the tree's format puts every such declaration), in <prefix>_uses every word
# it holds, in <prefix>_macros the macros it defines, in <prefix>_includes the
# files of the tree it includes and the system's C headers of other libraries
# ("<X11/Xlib.h>"),
# and in <prefix>_ends whether it has a using-directive or -declaration
# outside a class.
function(duva_file_facts file prefix)
  file(READ ${file} text)
  # Semicolons, brackets and backslashes would split, join or escape CMake
  # list items.
  string(REPLACE ";" "`" text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "[" "{" text "${text}")
  string(REPLACE "]" "}" text "${text}")
  string(REGEX MATCHALL "\n[A-Za-z#{][^\n]*" lines "\n${text}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" uses "${text}")
  list(REMOVE_DUPLICATES uses)
  set(ident "[A-Za-z_][A-Za-z0-9_]*")
  set(type "[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&]")
  get_filename_component(dir ${file} DIRECTORY)
  set(names "")
  set(macros "")
  set(includes "")
  set(ends FALSE)
  foreach(line IN LISTS lines)
    string(SUBSTRING "${line}" 1 -1 line)
    # Attributes and a template's head before what they declare.
    if(line MATCHES "^{{[^}]*}} *(.*)$")
      set(line "${CMAKE_MATCH_1}")
    endif()
    if(line MATCHES "^template *<[^<>]*(<[^<>]*>[^<>]*)*> +(.*)$")
      set(line "${CMAKE_MATCH_2}")
    endif()
    if(line MATCHES "^(namespace|inline namespace|template|extern \"C\") ")
      continue()
    elseif(line MATCHES "^#include \"([^\"]+)\"")
      foreach(base ${dir} ${CMAKE_SOURCE_DIR})
        if(EXISTS ${base}/${CMAKE_MATCH_1})
          get_filename_component(included ${base}/${CMAKE_MATCH_1} ABSOLUTE)
          list(APPEND includes ${included})
          break()
        endif()
      endforeach()
    elseif(line MATCHES "^#include <([^>]+[.]h)>")
      set(system ${CMAKE_MATCH_1})
      # The C library's and POSIX's own declare lower-case C names, which the
      # tree's sources do not define for themselves.
      if(NOT system MATCHES "^(gtest|gmock|benchmark|sys|netinet|arpa)/" AND
         NOT system MATCHES "^(assert|ctype|cxxabi|emmintrin|dirent|dlfcn|errno|fcntl|fnmatch|glob|grp|inttypes|limits|locale|math|mntent|poll|pthread|pwd|sched|semaphore|signal|spawn|stddef|stdint|stdio|stdlib|string|strings|termios|time|unistd|wchar)[.]h$")
        list(APPEND includes <${system}>)
      endif()
    elseif(line MATCHES "^#define +(${ident})")
      list(APPEND macros ${CMAKE_MATCH_1})
    elseif(line MATCHES "^using +(${ident}) *=")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^using ")
      set(ends TRUE)
    elseif(line MATCHES "^(struct|class|union|enum)( class| struct)? +(${ident})")
      # A declaration alone ("class X;") defines nothing.
      set(name ${CMAKE_MATCH_3})
      if(NOT line MATCHES "`$")
        list(APPEND names ${name})
      endif()
    elseif(line MATCHES "^${type}(${ident}) *(\\(|=|{|`)")
      # A function, or a variable or constant.
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(REMOVE_DUPLICATES macros)
  set(${prefix}_names ${names} PARENT_SCOPE)
  set(${prefix}_uses ${uses} PARENT_SCOPE)
  set(${prefix}_macros ${macros} PARENT_SCOPE)
  set(${prefix}_includes ${includes} PARENT_SCOPE)
  set(${prefix}_ends ${ends} PARENT_SCOPE)
endfunction()

# duva_header_names(<includes> <out>): the names that the files <includes>
# and those they include in turn declare outside a class, and the C headers of
# the system among them; each file's are kept for the whole configure, as many
# sources include the same headers.
function(duva_header_names includes out)
  set(all "")
  foreach(file IN LISTS includes)
    if(file MATCHES "^<")
      list(APPEND all ${file})
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${file}" key)
    get_property(known GLOBAL PROPERTY DUVA_HEADER_${key} SET)
    if(NOT known)
      # Set before the walk, so an include cycle ends.
      set_property(GLOBAL PROPERTY DUVA_HEADER_${key} "")
      duva_file_facts(${file} header)
      duva_header_names("${header_includes}" below)
      list(APPEND header_names ${below})
      list(REMOVE_DUPLICATES header_names)
      set_property(GLOBAL PROPERTY DUVA_HEADER_${key} "${header_names}")
    endif()
    get_property(names GLOBAL PROPERTY DUVA_HEADER_${key})
    list(APPEND all ${names})
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# duva_batch_sources(<target> <sources-var> [ALONE <files>...]): replaces the
# C++ sources in <sources-var> by batch files of them. Each source, in order
# of path, joins the first open batch with room that it does not clash with.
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
  # batch_<i>_name_<word>, batch_<i>_use_<word> and batch_<i>_header_<word>
  # say what batch <i> holds.
  # Only the names some source of the target defines can clash: every other
  # word is left out, which keeps the configure quick.
  set(local "")
  set(index 0)
  foreach(file IN LISTS batched)
    duva_file_facts(${file} source_${index})
    list(APPEND local ${source_${index}_names})
    math(EXPR index "${index} + 1")
  endforeach()
  list(REMOVE_DUPLICATES local)
  set(patterns "")
  list(LENGTH local left)
  set(first 0)
  while(first LESS left)
    list(SUBLIST local ${first} 200 part)
    string(JOIN "|" part ${part})
    list(APPEND patterns "^(${part})$")
    math(EXPR first "${first} + 200")
  endwhile()
  set(count 0)
  set(source 0)
  foreach(file IN LISTS batched)
    foreach(facts names uses macros includes ends)
      set(source_${facts} "${source_${source}_${facts}}")
    endforeach()
    math(EXPR source "${source} + 1")
    duva_header_names("${source_includes}" headers)
    # The system's C headers fill the global namespace with names and macros
    # the tree does not know: a source shares a batch only with sources that
    # see the same ones.
    # (A library's headers go together: any of the media libraries', say.)
    set(system ${headers})
    list(FILTER system INCLUDE REGEX "^<")
    list(TRANSFORM system REPLACE "^<([^/>]+)/.*" "<\\1>")
    list(TRANSFORM system REPLACE "^<lib(av|sw)[a-z]*>" "<libav>")
    list(REMOVE_DUPLICATES system)
    list(SORT system)
    # X11's macros ("None", "Bool", "Status") would reach the tree's headers
    # that a source includes before them: such a source goes alone. (SDL's,
    # besides its own SDL_ names, are HAVE_ and a few more that the tree does
    # not use, and "main" only on other systems: its sources batch.)
    set(alone_now FALSE)
    if("<X11>" IN_LIST system)
      set(alone_now TRUE)
    endif()
    string(JOIN "," system "-" ${system})
    foreach(list_var source_uses headers)
      set(kept_words "")
      foreach(pattern IN LISTS patterns)
        set(words ${${list_var}})
        list(FILTER words INCLUDE REGEX "${pattern}")
        list(APPEND kept_words ${words})
      endforeach()
      set(${list_var} ${kept_words})
    endforeach()
    set(chosen "")
    set(index 0)
    if(alone_now)
      set(index ${count})
    endif()
    while(index LESS count)
      if(NOT batch_${index}_closed AND batch_${index}_system STREQUAL system)
        set(clash FALSE)
        foreach(word IN LISTS source_names)
          if(DEFINED batch_${index}_use_${word} OR
             (DEFINED batch_${index}_header_${word} AND NOT word IN_LIST headers))
            set(clash TRUE)
            break()
          endif()
        endforeach()
        if(NOT clash)
          foreach(word IN LISTS source_uses headers)
            if(DEFINED batch_${index}_name_${word})
              set(clash TRUE)
              break()
            endif()
          endforeach()
        endif()
        if(NOT clash)
          set(chosen ${index})
          break()
        endif()
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
    if(chosen STREQUAL "")
      set(chosen ${count})
      math(EXPR count "${count} + 1")
      set(batch_${chosen}_files "")
      set(batch_${chosen}_text "")
      set(batch_${chosen}_closed FALSE)
      set(batch_${chosen}_system "${system}")
    endif()
    foreach(word IN LISTS source_names)
      set(batch_${chosen}_name_${word} 1)
    endforeach()
    foreach(word IN LISTS source_uses)
      set(batch_${chosen}_use_${word} 1)
    endforeach()
    foreach(word IN LISTS headers)
      set(batch_${chosen}_header_${word} 1)
    endforeach()
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    list(APPEND batch_${chosen}_files ${file})
    string(APPEND batch_${chosen}_text "#include \"${relative}\"\n")
    foreach(macro IN LISTS source_macros)
      string(APPEND batch_${chosen}_text "#undef ${macro}\n")
    endforeach()
    list(LENGTH batch_${chosen}_files size)
    if(source_ends OR alone_now OR size GREATER_EQUAL DUVA_BATCH_SIZE)
      set(batch_${chosen}_closed TRUE)
    endif()
  endforeach()
  # GCC takes every source a batch includes for a header and warns of test
  # fixtures in an anonymous namespace, which are sound in a source.
  set(head "#if !defined(__clang__)\n#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n#endif\n")
  set(index 0)
  while(index LESS count)
    list(LENGTH batch_${index}_files size)
    if(size EQUAL 1)
      list(APPEND kept ${batch_${index}_files})
    else()
      set(out ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${index}.cpp)
      # Written only when it changes, so a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT ${out} CONTENT "${head}${batch_${index}_text}" @ONLY)
      list(APPEND kept ${out})
    endif()
    math(EXPR index "${index} + 1")
  endwhile()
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
  # A test's own code unoptimised with line tables only: the test programs
  # are half the build, mostly assertions (and in the sanitized builds the
  # sanitizers' checks) that would cost a third of their compile time to
  # optimise; the libraries they test keep the build type's flags.
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0 -g1>)
  # gtest's and gmock's headers are about a second of each test source's
  # compile: read once a program instead.
  if(DUVA_PCH)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # No file times in the header, so the compiler cache can keep it.
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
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
  # Labelled, so that a run of every program whole (scripts/test --whole) can
  # leave its cases out of ctest's.
  set(props TIMEOUT ${ARG_TIMEOUT} LABELS gtest-case)
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
    # scripts/test-whole runs these programs alone too.
    set_property(GLOBAL APPEND PROPERTY DUVA_SERIAL_TESTS ${target})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# Writes the names of the SERIAL test programs, one a line, for scripts/test-whole.
function(duva_write_serial_tests)
  get_property(serial GLOBAL PROPERTY DUVA_SERIAL_TESTS)
  string(JOIN "\n" text ${serial} "")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/serial-test-programs CONTENT "${text}" @ONLY)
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
