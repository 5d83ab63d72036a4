# Runs the Fortran program: it must end with status 0 and print the two
# XERBLA lines it provokes.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the Fortran program ended with ${rc}")
endif()
foreach(line IN ITEMS
    "** On entry to  DGEMM, parameter number  3 had an illegal value"
    "** On entry to DGEMV , parameter number  1 had an illegal value"
    "f77 checks passed")
  string(FIND "${out}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the output: ${line}")
  endif()
endforeach()
