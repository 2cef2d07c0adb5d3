# SPDX-License-Identifier: MIT
# Runs qelcalc with the arguments of CASE_DIR/args in CASE_DIR (so that an argument may name a
# file beside them) and compares its output with CASE_DIR/expected. An optional CASE_DIR/status
# holds the exit status expected (0 when there is none).
file(STRINGS ${CASE_DIR}/args args)
set(expected_status 0)
if(EXISTS ${CASE_DIR}/status)
    file(STRINGS ${CASE_DIR}/status expected_status)
endif()
execute_process(COMMAND ${QELCALC} ${args} WORKING_DIRECTORY ${CASE_DIR}
    OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "qelcalc ended with ${status}, not ${expected_status}: ${errors}")
endif()
file(READ ${CASE_DIR}/expected expected)
if(NOT actual STREQUAL expected)
    get_filename_component(name ${CASE_DIR} NAME)
    file(WRITE ${OUT_DIR}/${name}.actual "${actual}")
    message(FATAL_ERROR "output differs from ${CASE_DIR}/expected; "
        "actual output in ${OUT_DIR}/${name}.actual\n${actual}")
endif()
