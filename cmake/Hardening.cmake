# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on, for
# the whole tree, so the tests run the code the package holds: the strong stack protector,
# _FORTIFY_SOURCE=2 (checked string and memory calls where the compiler knows the sizes),
# position-independent code linked as PIE, relocations read-only after start-up (relro) and
# resolved at start-up (bindnow), and the processor's control-flow protection: CET on x86,
# pointer authentication and branch targets on aarch64. None of them touches a floating-point
# operation, so the arithmetic's bits are the same with and without them.
# The optimised presets (release, soft, dist and every cross build) turn it on; _FORTIFY_SOURCE
# needs the optimiser, so the debug and sanitizer presets leave it off.
option(HEARTHLEDGER_HARDENING "Build with Debian's hardening flags" OFF)
if(NOT HEARTHLEDGER_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# A compiler that defines _FORTIFY_SOURCE itself would warn of the redefinition.
add_compile_options(-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
add_link_options(-Wl,-z,relro -Wl,-z,now)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64|i.86)$")
  set(control_flow -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(control_flow -mbranch-protection=standard)
endif()
if(control_flow)
  check_cxx_compiler_flag(${control_flow} HEARTHLEDGER_HAS_CONTROL_FLOW_PROTECTION)
  if(HEARTHLEDGER_HAS_CONTROL_FLOW_PROTECTION)
    add_compile_options(${control_flow})
  endif()
endif()
