# Runs SCRIPT with PYTHON and fails unless what it prints is HEADER, byte for byte.
execute_process(COMMAND ${PYTHON} ${SCRIPT} OUTPUT_VARIABLE generated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed: ${status}")
endif()
file(READ ${HEADER} committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "${HEADER} is not what ${SCRIPT} writes: run it again")
endif()
