# Configures the tree afresh three ways under WORK and reads the compile commands each one
# would run: a plain `cmake -B build` and the dist preset, as a user or a distribution builds,
# never pass -Werror; the release preset, which the tests and CI build with, does, which also
# shows that the check would see the flag where it is.
#   cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -P WarningsAsErrors.cmake
file(REMOVE_RECURSE ${WORK})

function(configure way)
  if(way STREQUAL "plain")
    set(arguments -S ${SOURCE} -B ${WORK}/${way})
  else()
    set(arguments --preset ${way} -S ${SOURCE} -B ${WORK}/${way})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} WORKING_DIRECTORY ${SOURCE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake ${arguments} failed:\n${output}")
  endif()
  set(commands ${WORK}/${way}/compile_commands.json)
  if(NOT EXISTS ${commands})
    message(FATAL_ERROR "${way}: cmake wrote no ${commands} to read the compile commands from")
  endif()
  file(READ ${commands} text)
  string(REGEX MATCHALL "\"command\"" compiles "${text}")
  if(NOT compiles)
    message(FATAL_ERROR "${way}: ${commands} holds no compile command")
  endif()
  string(REGEX MATCH "-Werror([ =\"]|$)" werror "${text}")
  set(werror_${way} "${werror}" PARENT_SCOPE)
endfunction()

foreach(way plain dist release)
  configure(${way})
endforeach()
if(werror_plain)
  message(FATAL_ERROR "a plain configure compiles with -Werror")
endif()
if(werror_dist)
  message(FATAL_ERROR "the dist preset compiles with -Werror")
endif()
if(NOT werror_release)
  message(FATAL_ERROR "the release preset compiles without -Werror")
endif()
file(REMOVE_RECURSE ${WORK})
