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

# The user's guide, read by the help window from <program dir>/guia/ like Source/ beside it.
file(GLOB TARVELO_GUIDE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/guia/*.html
     ${CMAKE_SOURCE_DIR}/resources/guia/*.png ${CMAKE_SOURCE_DIR}/resources/guia/*.css)
foreach(f ${TARVELO_GUIDE_FILES})
  get_filename_component(_name "${f}" NAME)
  configure_file("${f}" "${CMAKE_BINARY_DIR}/guia/${_name}" COPYONLY)
endforeach()

# The starter book of exercises, shown in the "Exercícios" pane from <program dir>/exercicios/.
file(GLOB_RECURSE TARVELO_EXERCISE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/resources
     ${CMAKE_SOURCE_DIR}/resources/exercicios/*)
foreach(f ${TARVELO_EXERCISE_FILES})
  configure_file("${CMAKE_SOURCE_DIR}/resources/${f}" "${CMAKE_BINARY_DIR}/${f}" COPYONLY)
endforeach()

# cmake --install (and the Debian package, made from the same rules): the same layout under
# <prefix>/lib/tarvelo, a launcher on PATH, the desktop entry, the icons, the file types, the
# software centre's metadata and the manual page.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(TARVELO_PROGRAM_DIR lib/tarvelo)
set(TARVELO_APPSTREAM_ID br.com.morvek.tarvelo)
install(TARGETS tarvelo RUNTIME DESTINATION ${TARVELO_PROGRAM_DIR})
install(FILES ${TARVELO_ICON_LIBRARY} ${CMAKE_BINARY_DIR}/Source/implantacao.ini
        DESTINATION ${TARVELO_PROGRAM_DIR}/Source)
install(FILES ${TARVELO_GUIDE_FILES} DESTINATION ${TARVELO_PROGRAM_DIR}/guia)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/exercicios DESTINATION ${TARVELO_PROGRAM_DIR}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(CODE "
  set(_pd \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TARVELO_PROGRAM_DIR}\")
  file(MAKE_DIRECTORY \"\${_pd}/bin\")
  file(CREATE_LINK \"${TARVELO_AS}\" \"\${_pd}/bin/as\" SYMBOLIC)
  file(CREATE_LINK \"${TARVELO_LD}\" \"\${_pd}/bin/ld\" SYMBOLIC)
  file(CREATE_LINK \"${TARVELO_NATIVE_COMPILER_PATH}\" \"\${_pd}/bin/${TARVELO_NATIVE_COMPILER}\" SYMBOLIC)
  file(CREATE_LINK \"${TARVELO_FPC_UNITS}\" \"\${_pd}/units\" SYMBOLIC)
")
# The launcher finds the program folder relative to itself, so it holds under any prefix and in
# a package unpacked anywhere.
file(RELATIVE_PATH TARVELO_LAUNCHER_TO_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${TARVELO_PROGRAM_DIR}/tarvelo)
configure_file(${CMAKE_SOURCE_DIR}/resources/tarvelo.sh.in ${CMAKE_BINARY_DIR}/package/tarvelo @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/package/tarvelo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvelo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48)
  set(_icon ${CMAKE_SOURCE_DIR}/resources/icons/tarvelo-${size}.png)
  if(size EQUAL 48)
    set(_icon ${CMAKE_SOURCE_DIR}/resources/icons/tarvelo.png)
  endif()
  install(FILES ${_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tarvelo.png)
endforeach()
# The file types for every user; their icons under the names the per-user registration uses.
install(FILES ${CMAKE_SOURCE_DIR}/resources/package/tarvelo-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tarvelo.xml)
foreach(pair "mime-program:application-x-tarvelo-project" "mime-unit:application-x-tarvelo-unit")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 _picture)
  list(GET pair 1 _type)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/${_picture}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/mimetypes
          RENAME tarvelo-${_type}.png)
endforeach()

# Screenshots are published under the product's address at their path in this repository.
set(TARVELO_SCREENSHOT_BASE "https://www.morvek.com.br/tarvelo" CACHE STRING
    "Web address under which the repository's resources/guia/*.png are published")
set(TARVELO_RELEASE_DATE 2026-12-16)
configure_file(${CMAKE_SOURCE_DIR}/resources/package/tarvelo.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/package/${TARVELO_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/${TARVELO_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the package's documents, compressed the way Debian keeps them.
find_program(TARVELO_GZIP gzip REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/resources/package/changelog.in
               ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
set(_gz_outputs)
foreach(pair "${CMAKE_SOURCE_DIR}/resources/tarvelo.1:tarvelo.1"
        "${CMAKE_BINARY_DIR}/package/changelog:changelog")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 _in)
  list(GET pair 1 _out)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/package/gz/${_out}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${_in} ${CMAKE_BINARY_DIR}/package/gz/${_out}
    COMMAND ${TARVELO_GZIP} -9nf ${CMAKE_BINARY_DIR}/package/gz/${_out}
    DEPENDS ${_in}
    COMMENT "Compressing ${_out}")
  list(APPEND _gz_outputs ${CMAKE_BINARY_DIR}/package/gz/${_out}.gz)
endforeach()
add_custom_target(tarvelo_documents ALL DEPENDS ${_gz_outputs})
install(FILES ${CMAKE_BINARY_DIR}/package/gz/tarvelo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/package/gz/changelog.gz ${CMAKE_SOURCE_DIR}/resources/package/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvelo)
