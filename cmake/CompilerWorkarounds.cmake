# Options that steer around known faults of the compilers the project is built with.
#
# GCC: no vectorised loop epilogues. GCC 12.2 at -O3 with AVX-512 (-march=native on such a
# processor, or -march=x86-64-v4) vectorises the remainder of a loop that fills an array of
# small structs on the stack, such as a row of screen cells, with an aligned 32-byte store
# that assumes the array is 32-byte aligned, while the stack frame keeps it only 16-byte
# aligned: the program faults in about half of its runs, as the stack's place falls. Without
# vectorised epilogues the main loop stays vectorised and the remainder runs plainly. Set
# for every GCC, since no version has been checked to be free of the fault; it changes no
# result, only how a few loop iterations are scheduled.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(--param=vect-epilogues-nomask=0 HEARTHLEDGER_GCC_EPILOGUE_PARAM)
  if(HEARTHLEDGER_GCC_EPILOGUE_PARAM)
    add_compile_options(--param=vect-epilogues-nomask=0)
  endif()
endif()
