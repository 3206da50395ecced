# One helper that every test target goes through: GoogleTest from the system, each test
# discovered so that ctest can run and report it on its own.
find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

# add_hearthledger_test(NAME SOURCES... LIBS... [DEFINITIONS...] [RUNS...])
# DEFINITIONS are compile definitions of the test program; RUNS names the programs of this
# tree that the test starts: each is built before the test, and its path reaches the test as
# HEARTHLEDGER_<NAME>_PROGRAM (HEARTHLEDGER_CONSOLE_PROBE_PROGRAM for console_probe).
function(add_hearthledger_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINITIONS;RUNS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  hearthledger_runs(${name} ${ARG_RUNS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests
    DISCOVERY_TIMEOUT 30)
endfunction()

# hearthledger_runs(TARGET PROGRAM...): TARGET starts the PROGRAMs of this tree; it gets
# their paths, as CMake built them, in HEARTHLEDGER_<PROGRAM>_PROGRAM.
function(hearthledger_runs target)
  foreach(program ${ARGN})
    string(TOUPPER "HEARTHLEDGER_${program}_PROGRAM" macro)
    if(macro STREQUAL "HEARTHLEDGER_HEARTHLEDGER_PROGRAM")
      set(macro HEARTHLEDGER_PROGRAM)
    endif()
    target_compile_definitions(${target} PRIVATE ${macro}="$<TARGET_FILE:${program}>")
    add_dependencies(${target} ${program})
  endforeach()
endfunction()
