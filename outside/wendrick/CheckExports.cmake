# Fails the build when the DLL does not export "InitTable" by that exact name (a 32-bit
# __stdcall export is easily left decorated as "InitTable@4").
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read the exports of ${DLL}")
endif()
string(REGEX MATCHALL "\\] InitTable[^\n]*" names "${dump}")
if(NOT names STREQUAL "] InitTable")
  message(FATAL_ERROR "${DLL} must export exactly \"InitTable\", found: ${names}")
endif()
