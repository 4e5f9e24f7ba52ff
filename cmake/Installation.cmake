# The build tree is a complete installation: the program, Source/ with the icon library,
# bin/ with links to the host tool chain and units/ with a link to its unit folder.
set(TARVELO_ICON_QRC ${CMAKE_SOURCE_DIR}/resources/icons/tii.qrc)
file(GLOB TARVELO_ICON_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/*.png)
set(TARVELO_ICON_LIBRARY ${CMAKE_BINARY_DIR}/Source/tii.rcc)
add_custom_command(
  OUTPUT ${TARVELO_ICON_LIBRARY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Source
  COMMAND Qt6::rcc --binary --output ${TARVELO_ICON_LIBRARY} ${TARVELO_ICON_QRC}
  DEPENDS ${TARVELO_ICON_QRC} ${TARVELO_ICON_FILES}
  COMMENT "Packing the icon library Source/tii.rcc")
add_custom_target(tarvelo_icons ALL DEPENDS ${TARVELO_ICON_LIBRARY})
add_dependencies(tarvelo tarvelo_icons)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/Source ${CMAKE_BINARY_DIR}/bin)
# The deployment's web addresses and update server.
configure_file(${CMAKE_SOURCE_DIR}/resources/implantacao.ini ${CMAKE_BINARY_DIR}/Source/implantacao.ini
               COPYONLY)
file(CREATE_LINK ${TARVELO_AS} ${CMAKE_BINARY_DIR}/bin/as SYMBOLIC)
file(CREATE_LINK ${TARVELO_LD} ${CMAKE_BINARY_DIR}/bin/ld SYMBOLIC)
file(CREATE_LINK ${TARVELO_NATIVE_COMPILER_PATH} ${CMAKE_BINARY_DIR}/bin/${TARVELO_NATIVE_COMPILER}
     SYMBOLIC)
file(CREATE_LINK ${TARVELO_FPC_UNITS} ${CMAKE_BINARY_DIR}/units SYMBOLIC)

# cmake --install: the same layout under <prefix>/lib/tarvelo, a launcher on PATH,
# the desktop entry and the icons.
include(GNUInstallDirs)
set(TARVELO_PROGRAM_DIR lib/tarvelo)
install(TARGETS tarvelo RUNTIME DESTINATION ${TARVELO_PROGRAM_DIR})
install(FILES ${TARVELO_ICON_LIBRARY} ${CMAKE_BINARY_DIR}/Source/implantacao.ini
        DESTINATION ${TARVELO_PROGRAM_DIR}/Source)
install(CODE "
  set(_pd \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TARVELO_PROGRAM_DIR}\")
  file(MAKE_DIRECTORY \"\${_pd}/bin\")
  file(CREATE_LINK \"${TARVELO_AS}\" \"\${_pd}/bin/as\" SYMBOLIC)
  file(CREATE_LINK \"${TARVELO_LD}\" \"\${_pd}/bin/ld\" SYMBOLIC)
  file(CREATE_LINK \"${TARVELO_NATIVE_COMPILER_PATH}\" \"\${_pd}/bin/${TARVELO_NATIVE_COMPILER}\" SYMBOLIC)
  file(CREATE_LINK \"${TARVELO_FPC_UNITS}\" \"\${_pd}/units\" SYMBOLIC)
")
# The launcher names the program folder under the prefix chosen at install time.
install(CODE "
  set(TARVELO_PROGRAM_PATH \"\${CMAKE_INSTALL_PREFIX}/${TARVELO_PROGRAM_DIR}/tarvelo\")
  configure_file(\"${CMAKE_SOURCE_DIR}/resources/tarvelo.sh.in\" \"${CMAKE_BINARY_DIR}/launcher/tarvelo\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/launcher/tarvelo\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
")
install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvelo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/tarvelo.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
