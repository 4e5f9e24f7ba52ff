# The Debian package: `cmake --build build --target package` (or `cpack -G DEB` in build/) makes
# tarvelo_<version>_<arch>.deb from the install rules. The libraries the program links are
# found by dpkg-shlibdeps; the tools it drives and the libraries it opens while running are named
# here, since no link shows them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Morvek Technology")
set(CPACK_PACKAGE_CONTACT "Morvek Technology <tarvelo@morvek.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pascal IDE for learners, in Portuguese")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.morvek.com.br/tarvelo")
# The extended description under the summary line; CPack indents it as the control file wants.
set(CPACK_PACKAGE_DESCRIPTION "Tarvelo is an environment for learning the Pascal language, with its
interface in Portuguese. Learners write programs and units in tabbed
editors, compile them with the Free Pascal compiler, read the compiler's
messages translated into Portuguese with an explanation of each common
error, jump to the faulty line and run the program in a terminal.
.
Teachers compile and test a folder of programs from the command line
(tarvelo --compilar, --testar) and get a report as a spreadsheet and a
web page.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The compiler, its run-time units (the units link names this version's folder), the assembler
# and linker, the teacher's sandbox, the debugger that "Depurar" drives, the window system's
# plug-in Qt needs to open a window, and libcurl, opened on the first update check.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fp-compiler, fp-units-rtl, fp-units-rtl-${TARVELO_FPC_VERSION}, binutils, bubblewrap, gdb, qt6-qpa-plugins, libcurl4")
# A terminal for the programs learners run; the MIME database for the file types; Qt's own
# dialog texts in Portuguese; the metric twin of "Courier New".
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xterm | x-terminal-emulator, shared-mime-info, xdg-utils, qt6-translations-l10n, fonts-liberation")
include(CPack)
