# Links SOURCE against LIB and passes only if the link fails for want of
# the versioned name NAME (qmfixold_ unless given).
if(NOT NAME)
  set(NAME qmfixold_)
endif()
execute_process(
  COMMAND ${CC} ${SOURCE} ${LIB} -o ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a new link found ${NAME}")
endif()
if(NOT err MATCHES "undefined reference to `${NAME}'")
  message(FATAL_ERROR "the link failed for another reason:\n${err}")
endif()
