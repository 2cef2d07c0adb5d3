# SPDX-License-Identifier: MIT
# Installation of the whole program folder and the Debian package.
#
#   <prefix>/lib/qel/         the program folder: programs, libraries, tables, pictures, documents,
#                             shipped defaults and the marker "installation.ini", which makes the
#                             program keep everything it writes in the user's folders
#   <prefix>/bin/qelprog      links to the programs of the program folder (the programs find their
#   <prefix>/bin/qelcalc      folder from the running executable, so a link is enough)
#   <prefix>/share/...        desktop entry, hicolor icons, AppStream metadata
#
# Included at the end of the top-level list, after every target exists.

set(QEL_INSTALL_PROGRAM_DIR lib/qel)
set(QEL_APP_ID example.qel_daempfer.qelprog)

# Programs and libraries as targets, so that `cmake --install --strip` and the package strip them.
set(QEL_INSTALL_TARGETS)
foreach(target qelprog qelcalc QelcalcProject qelweb Qellib Qellang Qellangdb)
    if(TARGET ${target})
        list(APPEND QEL_INSTALL_TARGETS ${target})
    endif()
endforeach()
install(TARGETS ${QEL_INSTALL_TARGETS}
    RUNTIME DESTINATION ${QEL_INSTALL_PROGRAM_DIR}
    LIBRARY DESTINATION ${QEL_INSTALL_PROGRAM_DIR})

# The data the build writes into the program folder, named folder by folder and file kind by file
# kind: a file someone leaves in build/bin (a test's scratch file, a settings file a run wrote, an
# old table) is never packaged.
set(QEL_COUNTRIES Germany UK USA France)
foreach(folder data_DBT data_ACC DLM)
    install(DIRECTORY ${QEL_PROGRAM_DIR}/${folder}/ DESTINATION ${QEL_INSTALL_PROGRAM_DIR}/${folder}
        FILES_MATCHING PATTERN "*.qdt")
endforeach()
install(DIRECTORY ${QEL_PROGRAM_DIR}/security/ DESTINATION ${QEL_INSTALL_PROGRAM_DIR}/security
    FILES_MATCHING PATTERN "*.bmp")
install(DIRECTORY ${QEL_PROGRAM_DIR}/talix/ DESTINATION ${QEL_INSTALL_PROGRAM_DIR}/talix
    FILES_MATCHING PATTERN "*.csv")
install(DIRECTORY ${QEL_PROGRAM_DIR}/pictures/ DESTINATION ${QEL_INSTALL_PROGRAM_DIR}/pictures
    FILES_MATCHING PATTERN "*.png" PATTERN "*.jpg")
foreach(country ${QEL_COUNTRIES})
    install(DIRECTORY ${QEL_PROGRAM_DIR}/help/${country}/
        DESTINATION ${QEL_INSTALL_PROGRAM_DIR}/help/${country}
        FILES_MATCHING PATTERN "*.html" PATTERN "*.png" PATTERN "*.jpg" PATTERN "*.css")
    install(DIRECTORY ${QEL_PROGRAM_DIR}/catalog${country}/
        DESTINATION ${QEL_INSTALL_PROGRAM_DIR}/catalog${country}
        FILES_MATCHING PATTERN "*.pdf")
    install(FILES ${CMAKE_SOURCE_DIR}/data/program/licence${country}.rtf
        DESTINATION ${QEL_INSTALL_PROGRAM_DIR})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/aliases.ini DESTINATION ${QEL_INSTALL_PROGRAM_DIR})
# The shipped defaults come from the sources, never from a build folder a developer ran in.
install(FILES ${CMAKE_SOURCE_DIR}/data/program/QELBEREC.INI
              ${CMAKE_SOURCE_DIR}/data/program/installation.ini
        DESTINATION ${QEL_INSTALL_PROGRAM_DIR})

# qelweb's page and API description; its systemd unit is installed, not enabled.
if(TARGET qelweb)
    install(DIRECTORY ${QEL_PROGRAM_DIR}/web/ DESTINATION ${QEL_INSTALL_PROGRAM_DIR}/web
        FILES_MATCHING PATTERN "*.html" PATTERN "*.js" PATTERN "*.css" PATTERN "*.json"
        PATTERN "*.svg")
    install(FILES ${CMAKE_SOURCE_DIR}/web/qelweb.service DESTINATION lib/systemd/system)
endif()

# Start links in bin/, relative so that the package can be unpacked anywhere.
foreach(program qelprog qelcalc qelweb)
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(REMOVE \"\${link}\")
        message(STATUS \"Installing: \${link} -> ../${QEL_INSTALL_PROGRAM_DIR}/${program}\")
        file(CREATE_LINK \"../${QEL_INSTALL_PROGRAM_DIR}/${program}\" \"\${link}\" SYMBOLIC)")
endforeach()

# Desktop integration.
install(FILES ${CMAKE_SOURCE_DIR}/data/program/${QEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/program/${QEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(QEL_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(
    OUTPUT ${QEL_ICON_DIR}/256x256/apps/${QEL_APP_ID}.png
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:qel_pictures>
            --icons ${QEL_ICON_DIR} ${QEL_APP_ID}
    DEPENDS qel_pictures
    COMMENT "Drawing the program icons"
    VERBATIM)
add_custom_target(qel_icons ALL DEPENDS ${QEL_ICON_DIR}/256x256/apps/${QEL_APP_ID}.png)
install(DIRECTORY ${QEL_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package: cpack -G DEB in the build folder gives qel_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qel)
set(CPACK_PACKAGE_VENDOR "Qel Stossdaempfer GmbH")
set(CPACK_PACKAGE_CONTACT "Qel Stossdaempfer GmbH <info@qel-daempfer.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shock absorber selection program")
set(CPACK_PACKAGE_DESCRIPTION
    "Sizes industrial shock absorbers, profile dampers, brakes and damping plates from the Qel\n"
    "catalogue: energies, impact speed and effective mass of an application case, rated\n"
    "catalogue products with notes, accessories and limit values, project files and printed\n"
    "reports, in German, English and French. Includes the command-line program qelcalc.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.qel-daempfer.example/)
# The libraries' own dependencies (Qt, SQLite, libsodium, pugixml) found by dpkg-shlibdeps; the
# program binds its libraries at run time, so those are searched in the program folder too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${QEL_PROGRAM_DIR})
# The Qt platform plug-in for X11 and Wayland sessions and the translations of Qt's own dialogs
# (file, print, preview) are no link-time dependencies.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
include(CPack)
