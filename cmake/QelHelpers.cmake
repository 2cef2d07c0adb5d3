# SPDX-License-Identifier: MIT
# Small helpers shared by every folder.

# qel_add_subdirs(<dir>...): add each sub-folder that carries a CMakeLists.txt.
function(qel_add_subdirs)
    foreach(dir ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# qel_add_gtest(<name> SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable registered with CTest; it runs inside the program folder
# so that it finds the libraries and tables as the program does.
function(qel_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
    target_compile_definitions(${name} PRIVATE
        QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}"
        QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        QEL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
    include(GoogleTest)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()

# qel_add_qttest(<name> SOURCES ... LIBS ...): a QtTest executable that runs offscreen.
function(qel_add_qttest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin
        AUTOMOC ON)
    target_compile_definitions(${name} PRIVATE
        QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}" QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS gui
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# qel_add_benchmark(<name> SOURCES ... LIBS ...)
function(qel_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
    target_compile_definitions(${name} PRIVATE
        QEL_PROGRAM_DIR="${QEL_PROGRAM_DIR}" QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
