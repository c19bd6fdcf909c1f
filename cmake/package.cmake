# The Debian package: `cpack -G DEB` in the build folder makes framberg-leapers_VERSION_ARCH.deb
# from the components `game` and `deb` (install.cmake says which install gets which). Its
# dependencies come from dpkg-shlibdeps, which reads the libraries the programs link.
set(FRAMBERG_PACKAGE_NAME framberg-leapers)
set(FRAMBERG_MAINTAINER "FRAMBERG LEAPERS developers <framberg-leapers@users.noreply.github.com>")
set(package_dir ${PROJECT_BINARY_DIR}/package)
set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/${FRAMBERG_PACKAGE_NAME})

# Debian gzips manual pages and changelogs with -9n: -n leaves the name and time out, so the
# package holds the same bytes from one build to the next.
find_program(FRAMBERG_GZIP gzip REQUIRED)
set(package_gzipped)
function(framberg_gzip source name)
  set(copy ${package_dir}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${FRAMBERG_GZIP} -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Gzipping ${name} for the package")
  set(package_gzipped ${package_gzipped} ${copy}.gz PARENT_SCOPE)
endfunction()

# The changelog's date in the form Debian's changelogs take; lintian checks it.
set(FRAMBERG_RELEASE_DATE_RFC2822 "Fri, 25 Dec 2026 00:00:00 +0000")
configure_file(packaging/changelog.in ${package_dir}/source/changelog @ONLY)
framberg_gzip(${package_dir}/source/changelog changelog)
framberg_gzip(${PROJECT_SOURCE_DIR}/docs/framberg-headless.6 framberg-headless.6)

install(TARGETS framberg-headless RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${package_dir}/framberg-headless.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
  COMPONENT deb EXCLUDE_FROM_ALL)
if(TARGET framberg)
  framberg_gzip(${PROJECT_SOURCE_DIR}/docs/framberg.6 framberg.6)
  install(TARGETS framberg RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${package_dir}/framberg.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
    COMPONENT deb EXCLUDE_FROM_ALL)
  # /usr/games is on every Debian PATH, so the entry starts the game by its name.
  set(FRAMBERG_EXEC framberg)
  configure_file(tools/framberg-leapers.desktop.in ${package_dir}/${FRAMBERG_APP_ID}.desktop @ONLY)
  install(FILES ${package_dir}/${FRAMBERG_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT deb EXCLUDE_FROM_ALL)
endif()
# The players' guide: the keys, the gamepad, the pause and where the profiles live.
install(FILES packaging/copyright ${package_dir}/changelog.gz docs/playing.md
  DESTINATION ${package_doc} COMPONENT deb EXCLUDE_FROM_ALL)
add_custom_target(framberg-package-files ALL DEPENDS ${package_gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${FRAMBERG_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "FRAMBERG LEAPERS developers")
set(CPACK_PACKAGE_CONTACT ${FRAMBERG_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "ski-jumping game, alone against the computer or two at one keyboard")
set(CPACK_PACKAGE_DESCRIPTION [=[
A cup runs over 15 hills, each named after a country, with two rounds on
each hill: 30 rounds, 60 jumps. The jumper slides down the in-run by
itself; press SPACE inside the takeoff window to take off. The flight
depends on where you took off and on a random wind of eight directions and
five strengths. The distance in metres, halved and rounded, is the jump's
points.

The package holds the window game, framberg, and framberg-headless, which
plays the same game from a key script with a virtual clock and writes its
screens, texts and sounds to files.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# One package of the two components; the install into a prefix is not in it.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game deb)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${FRAMBERG_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The package test builds the package of this build, unpacks it and checks it as a desktop and
# lintian would. The sanitizer build's programs need the sanitizers' libraries: not a package.
if(FRAMBERG_BUILD_TESTS AND NOT FRAMBERG_SANITIZE AND TARGET framberg)
  add_test(NAME package COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/package_test.sh
    ${PROJECT_BINARY_DIR} ${CMAKE_CPACK_COMMAND} ${FRAMBERG_APP_ID})
  set_tests_properties(package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
