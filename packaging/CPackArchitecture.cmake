# Read by cpack before it builds the package. dpkg-shlibdeps finds the shared libraries of the
# architecture in DEB_HOST_ARCH and takes the host's otherwise, so a package built for another
# machine names the dependencies of that machine.
set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
