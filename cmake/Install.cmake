# Where `cmake --install` puts the game: the program in bin, its resources in
# share/starhaul (the program finds them there, relative to its own folder), and the
# desktop entry with its icon where freedesktop menus look for them.
include(GNUInstallDirs)

set(STARHAUL_INSTALL_RESOURCE_DIR ${CMAKE_INSTALL_DATADIR}/starhaul)
# The resources seen from the installed program's folder, compiled into the program.
file(RELATIVE_PATH STARHAUL_INSTALLED_RESOURCE_DIR
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/starhaul)

function(starhaul_install_rules)
    install(TARGETS starhaul RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${STARHAUL_INSTALL_RESOURCE_DIR}
        PATTERN "*.desktop" EXCLUDE)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/starhaul.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/starhaul.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endfunction()
