# Read by cpack when the program was built against a sysroot: dpkg-shlibdeps runs as the
# command line CPACK_HEARTHLEDGER_SHLIBDEPS holds, which shows it the sysroot's libraries.
set(SHLIBDEPS_EXECUTABLE ${CPACK_HEARTHLEDGER_SHLIBDEPS})
