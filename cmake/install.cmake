# Installation: the two programs and their manual pages, and for the window game a desktop entry,
# its AppStream metainfo and an icon drawn by the game's own figure code at build time.
#
# Two ways to install share one set of rules. `cmake --install` into a prefix installs the
# components `game` and `prefix`: the programs in bin/, the manual pages as they are, and a
# desktop entry that names the game by its full path. The Debian package (package.cmake) installs
# `game` and `deb`, which `cmake --install` leaves out: the programs in usr/games, where Debian
# keeps games, the manual pages gzipped, and an entry that starts `framberg` from the PATH.
include(GNUInstallDirs)

# The desktop entry is named after the AppStream id, which says it is this game's.
set(FRAMBERG_APP_ID io.github.framberg_leapers.framberg)
# The day of this version's release, for the metainfo and the Debian changelog.
set(FRAMBERG_RELEASE_DATE 2026-12-25)

include(${CMAKE_CURRENT_LIST_DIR}/icons.cmake)

# The figure is 16 screen pixels square; each size is a whole multiple of it.
set(FRAMBERG_ICON_SIZES 16 32 64 128)
framberg_draw_icons(FRAMBERG_ICONS ${PROJECT_BINARY_DIR}/icons/@SIZE@x@SIZE@/framberg-leapers.png
  ${FRAMBERG_ICON_SIZES})
add_custom_target(framberg-icons ALL DEPENDS ${FRAMBERG_ICONS})

if(TARGET app_tests)
  # The install tests install this build into prefixes of their own.
  target_compile_definitions(app_tests PRIVATE
    FRAMBERG_RENDER_ICON_BIN="$<TARGET_FILE:framberg-render-icon>"
    FRAMBERG_CMAKE_COMMAND="${CMAKE_COMMAND}"
    FRAMBERG_BINARY_DIR="${PROJECT_BINARY_DIR}"
    FRAMBERG_APP_ID="${FRAMBERG_APP_ID}")
  add_dependencies(app_tests framberg-render-icon framberg-icons)
endif()

if(TARGET framberg)
  # A desktop launcher looks for the program of Exec="..." before it undoes the %% escape, so no
  # entry can start a game whose path has a %: such a prefix is refused when it is set and again
  # when it is given to cmake --install, before anything is installed.
  set(refuse_percent_prefix [==[
    if(CMAKE_INSTALL_PREFIX MATCHES "%")
      message(FATAL_ERROR "The install prefix \"${CMAKE_INSTALL_PREFIX}\" has a %, and a "
        "desktop entry cannot start a program whose path has one: choose another prefix.")
    endif()
  ]==])
  cmake_language(EVAL CODE "${refuse_percent_prefix}")
  install(CODE "${refuse_percent_prefix}" COMPONENT prefix)
endif()

install(TARGETS framberg-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT prefix)
install(FILES docs/framberg-headless.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT prefix)
if(TARGET framberg)
  install(TARGETS framberg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT prefix)
  install(FILES docs/framberg.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT prefix)
  foreach(size IN LISTS FRAMBERG_ICON_SIZES)
    install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/framberg-leapers.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
  endforeach()
  configure_file(packaging/metainfo.xml.in
    ${PROJECT_BINARY_DIR}/${FRAMBERG_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${FRAMBERG_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  # The entry names the game by its full path, which is known only when the prefix is, at
  # install time (cmake --install --prefix). The game finds its data folder itself.
  set(desktop_entry ${PROJECT_BINARY_DIR}/prefix/${FRAMBERG_APP_ID}.desktop)
  install(CODE "
    set(FRAMBERG_BINDIR [==[${CMAKE_INSTALL_BINDIR}]==])
    set(FRAMBERG_DESKTOP_IN [==[${PROJECT_SOURCE_DIR}/tools/framberg-leapers.desktop.in]==])
    set(FRAMBERG_DESKTOP_OUT [==[${desktop_entry}]==])
  " COMPONENT prefix)
  install(CODE [==[
    set(game "${CMAKE_INSTALL_PREFIX}")
    cmake_path(APPEND game "${FRAMBERG_BINDIR}" framberg)
    # The path stands between the quotes of Exec="...", so any prefix must be escaped as the
    # desktop entry rules say: inside the quotes a backslash before " ` $ and \, and then the
    # escapes of every string value. A prefix with a % was refused.
    string(REPLACE "\\" "\\\\" game "${game}")
    foreach(special "\"" "`" "$")
      string(REPLACE "${special}" "\\${special}" game "${game}")
    endforeach()
    string(REPLACE "\\" "\\\\" game "${game}")
    string(REPLACE "\n" "\\n" game "${game}")
    string(REPLACE "\t" "\\t" game "${game}")
    string(REPLACE "\r" "\\r" game "${game}")
    set(FRAMBERG_EXEC "\"${game}\"")
    configure_file("${FRAMBERG_DESKTOP_IN}" "${FRAMBERG_DESKTOP_OUT}" @ONLY)
  ]==] COMPONENT prefix)
  install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT prefix)
endif()
