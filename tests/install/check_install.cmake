# Installs the build into a fresh prefix, checks the library's file names,
# then builds and runs the smoke program against that tree through
# pkg-config and through find_package(Quelmor).
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_out "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

file(GLOB_RECURSE pcs ${prefix}/*/quelmor.pc)
list(LENGTH pcs npc)
if(NOT npc EQUAL 1)
  message(FATAL_ERROR "expected one quelmor.pc under ${prefix}, found: ${pcs}")
endif()
get_filename_component(pcdir ${pcs} DIRECTORY)
get_filename_component(libdir ${pcdir} DIRECTORY)

# The real file carries the full version; the SONAME link names it.
if(NOT EXISTS ${libdir}/libquelmor.so.1.0.0)
  message(FATAL_ERROR "no libquelmor.so.1.0.0 in ${libdir}")
endif()
file(READ_SYMLINK ${libdir}/libquelmor.so.1 target)
if(NOT target STREQUAL "libquelmor.so.1.0.0")
  message(FATAL_ERROR "libquelmor.so.1 names ${target}")
endif()
file(READ_SYMLINK ${libdir}/libquelmor.so target)
if(NOT target STREQUAL "libquelmor.so.1")
  message(FATAL_ERROR "libquelmor.so names ${target}")
endif()

set(san_flags "")
if(SANITIZE)
  set(san_flags -fsanitize=${SANITIZE})
endif()

# pkg-config.
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(pkg-config --cflags --libs quelmor)
string(STRIP "${run_out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CC} ${san_flags} ${SOURCE} ${flags} -o ${WORK}/smoke_pkgconfig)
set(ENV{LD_LIBRARY_PATH} ${libdir})
run(${WORK}/smoke_pkgconfig)

# find_package.
run(${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/consumer -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${CC} -DSMOKE_SOURCE=${SOURCE}
    "-DCMAKE_C_FLAGS=${san_flags}" "-DCMAKE_EXE_LINKER_FLAGS=${san_flags}")
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
run(${WORK}/consumer/consumer)
