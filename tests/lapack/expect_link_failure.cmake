# Links SOURCE against LIB and passes only if the link fails for want of
# dgetrf_.
execute_process(
  COMMAND ${CC} ${SOURCE} ${LIB} -o ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a new link found dgetrf_")
endif()
if(NOT err MATCHES "undefined reference to `dgetrf_'")
  message(FATAL_ERROR "the link failed for another reason:\n${err}")
endif()
