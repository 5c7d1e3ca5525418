# Target helpers shared by every folder.
#
# orlanda_add_library(<name> [SOURCES files...] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#   Without SOURCES, takes every .cpp/.h of the calling folder (not recursive), so adding a
#   file needs no CMake edit. A folder with no .cpp yet becomes an INTERFACE library.
#   Includes are always written with their folder ("layers2d/layer.h").

set(ORLANDA_WARNINGS -Wall -Wextra)

function(orlanda_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    if(ARG_SOURCES)
      # Only the headers of the named sources, so a folder can hold two targets.
      set(headers "")
      foreach(source ${sources})
        get_filename_component(base ${source} NAME_WE)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}.h)
          list(APPEND headers ${CMAKE_CURRENT_SOURCE_DIR}/${base}.h)
        endif()
      endforeach()
    else()
      file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${ORLANDA_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt (tests/, bench/, fuzz/).
function(orlanda_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# orlanda_add_test(<name> DIR <tests subfolder> DEPS ... [GUI] [XVFB] [LABELS ...] [TIMEOUT s])
#   One GoogleTest executable per tests subfolder, one CTest entry. GUI tests get a
#   QApplication from the shared main and run on Qt's offscreen platform when there is
#   no display; XVFB tests (windows with a QOpenGLWidget) run under xvfb-run.
function(orlanda_add_test name)
  cmake_parse_arguments(ARG "GUI;XVFB" "DIR;TIMEOUT" "DEPS;LABELS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${ORLANDA_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ORLANDA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ORLANDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORLANDA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(ARG_GUI OR ARG_XVFB)
    target_link_libraries(${name} PRIVATE orlanda_test_main_gui ${ARG_DEPS})
  else()
    target_link_libraries(${name} PRIVATE orlanda_test_main ${ARG_DEPS})
  endif()
  # Programs holding the studio load its 3D module when they first reach 3D.
  if(orlanda_studio IN_LIST ARG_DEPS OR orlanda_studio3d IN_LIST ARG_DEPS)
    add_dependencies(${name} orlanda_studio_3d)
  endif()
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb
      xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}>)
    if(ARG_GUI)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endif()
  set(timeout 600)
  if(ARG_TIMEOUT)
    set(timeout ${ARG_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# orlanda_add_benchmark(<name> SOURCES ... DEPS ...)
function(orlanda_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ORLANDA_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
  if(orlanda_studio IN_LIST ARG_DEPS)
    add_dependencies(${name} orlanda_studio_3d)
  endif()
endfunction()

# orlanda_add_fuzzer(<name> SOURCE harness.cpp DEPS ... [CORPUS dir] [MAX_LEN bytes])
#   Always builds <name>_replay: the harness run over every file of its corpus, as an
#   ordinary test. With ORLANDA_FUZZ on a clang build, also builds the libFuzzer binary
#   <name> and a test (label "fuzz") that fuzzes for ORLANDA_FUZZ_SECONDS, with inputs of
#   up to MAX_LEN bytes where the reader's own bound lies beyond libFuzzer's default.
set(ORLANDA_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz harness runs in the test suite")
function(orlanda_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS;MAX_LEN" "DEPS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(ARG_CORPUS)
    set(corpus ${ARG_CORPUS})
  endif()
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "Fuzz target ${name} has no seed corpus at ${corpus}")
  endif()
  if(ORLANDA_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    add_dependencies(fuzzers ${name})
    set(max_len)
    if(ARG_MAX_LEN)
      set(max_len -max_len=${ARG_MAX_LEN})
    endif()
    set(workdir ${PROJECT_BINARY_DIR}/fuzz-work/${name})
    file(MAKE_DIRECTORY ${workdir})
    add_test(NAME ${name}
      COMMAND $<TARGET_FILE:${name}> -max_total_time=${ORLANDA_FUZZ_SECONDS} -rss_limit_mb=2048
              -timeout=10 ${max_len} -print_final_stats=1 -artifact_prefix=${workdir}/ ${workdir} ${corpus})
    set_tests_properties(${name} PROPERTIES LABELS fuzz
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  elseif(ORLANDA_TESTS)
    add_executable(${name}_replay ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name}_replay PRIVATE ${ORLANDA_WARNINGS})
    target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
    add_test(NAME ${name}_replay COMMAND $<TARGET_FILE:${name}_replay> ${corpus})
    set_tests_properties(${name}_replay PROPERTIES LABELS fuzz-replay
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
