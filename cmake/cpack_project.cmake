# Read by cpack as it packs: dpkg-shlibdeps takes the architecture whose libraries it looks up
# from the environment, so a cross-built package depends on arm64's, not the build machine's.
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()
