# Runs PROGRAM and compares its output with the committed PAGE.
execute_process(COMMAND ${PROGRAM} OUTPUT_VARIABLE generated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed: ${status}")
endif()
file(READ ${PAGE} committed)
if(NOT generated STREQUAL committed)
    message(FATAL_ERROR "${PAGE} is not the catalogue's page; write it anew with\n"
        "  ${PROGRAM} > ${PAGE}")
endif()
