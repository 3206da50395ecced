# Read by cpack when the program was built against a sysroot: dpkg-shlibdeps is run through
# the script that CPACK_HEARTHLEDGER_SHLIBDEPS names, with its arguments.
set(SHLIBDEPS_EXECUTABLE ${CPACK_HEARTHLEDGER_SHLIBDEPS})
