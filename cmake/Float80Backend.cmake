# Which Float80 backend the build computes with, decided once for the whole tree.
#
# HEARTHLEDGER_X87_UNIT: whether the processor the build is for has the x87 unit, whose
# 80-bit extended format is long double there (x86-64 and 32-bit x86). The tests and
# benchmarks that measure against the unit itself need it.
#
# HEARTHLEDGER_FLOAT80 chooses the backend: x87 computes on that unit, soft on integers alone
# on any processor, with the same bits. Unset, it is x87 where the unit is and soft elsewhere.
# HEARTHLEDGER_FLOAT80_X87 is then whether the build computes on the unit.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
  set(HEARTHLEDGER_X87_UNIT ON)
else()
  set(HEARTHLEDGER_X87_UNIT OFF)
endif()

if(NOT HEARTHLEDGER_FLOAT80)
  if(HEARTHLEDGER_X87_UNIT)
    set(default_float80 x87)
  else()
    set(default_float80 soft)
  endif()
  set(HEARTHLEDGER_FLOAT80 ${default_float80} CACHE STRING "The Float80 backend: x87 or soft" FORCE)
endif()
set_property(CACHE HEARTHLEDGER_FLOAT80 PROPERTY STRINGS x87 soft)
string(TOLOWER "${HEARTHLEDGER_FLOAT80}" float80_backend)
if(float80_backend STREQUAL "x87")
  if(NOT HEARTHLEDGER_X87_UNIT)
    message(FATAL_ERROR "HEARTHLEDGER_FLOAT80=x87 needs a processor with the x87 unit: use soft")
  endif()
  set(HEARTHLEDGER_FLOAT80_X87 ON)
elseif(float80_backend STREQUAL "soft")
  set(HEARTHLEDGER_FLOAT80_X87 OFF)
else()
  message(FATAL_ERROR "HEARTHLEDGER_FLOAT80 is x87 or soft, not '${HEARTHLEDGER_FLOAT80}'")
endif()
message(STATUS "Float80 backend: ${float80_backend}")
