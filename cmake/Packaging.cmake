# What `make install` puts where, and the Debian packages `make package` builds from it:
#   velqor-console   dedudor, dbinit, demoshow, holidays, konfig, their manual pages, the schema files,
#                    the README and the systemd service and timer of the daily holiday check
#   velqor-dialogs   the Qt programs (dialogs, regionen), so that a server with only the console
#                    needs no Qt
# The runtime dependencies are computed by dpkg-shlibdeps from the programs themselves.

include(GNUInstallDirs)

set(VELQOR_PACKAGE_MAINTAINER "Velqor developers <velqor@example.org>" CACHE STRING
    "Maintainer field of the Debian packages")
# Working directory of the scheduled check: qalmo.ini and the Logs folder. The package's
# maintainer scripts create it, so it must stay in step with packaging/deb/postinst.
set(VELQOR_STATE_DIR "/var/lib/velqor")
set(VELQOR_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(VELQOR_CONSOLE_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/velqor-console")

# --- generated documents: manual pages from the programs' --help, the Debian changelog -------

find_program(VELQOR_HELP2MAN help2man)
find_program(VELQOR_GZIP gzip REQUIRED)
set(VELQOR_MAN_DIR "${PROJECT_BINARY_DIR}/man")
set(aGeneratedDocs)

configure_file("${VELQOR_PACKAGING_DIR}/changelog.in" "${PROJECT_BINARY_DIR}/packaging/changelog" @ONLY)
add_custom_command(
  OUTPUT "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
  COMMAND "${VELQOR_GZIP}" -9nkf "${PROJECT_BINARY_DIR}/packaging/changelog"
  DEPENDS "${PROJECT_BINARY_DIR}/packaging/changelog"
  VERBATIM)
list(APPEND aGeneratedDocs "${PROJECT_BINARY_DIR}/packaging/changelog.gz")

# velqor_man_page(<program> <package component> <one-line description> <help2man include file>)
# The program must answer --help and --version (common/ProgramOptions.h).
function(velqor_man_page program component description include)
  set(sPage "${VELQOR_MAN_DIR}/${program}.1")
  add_custom_command(
    OUTPUT "${sPage}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELQOR_MAN_DIR}"
    COMMAND "${VELQOR_HELP2MAN}" --no-info --section=1 "--name=${description}"
            "--include=${include}" "--output=${sPage}" "$<TARGET_FILE:${program}>"
    COMMAND "${VELQOR_GZIP}" -9nf "${sPage}"
    DEPENDS ${program} "${include}"
    VERBATIM)
  set(aGeneratedDocs ${aGeneratedDocs} "${sPage}.gz" PARENT_SCOPE)
  install(FILES "${sPage}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT ${component})
endfunction()

if(VELQOR_HELP2MAN)
  velqor_man_page(dedudor console "service console of the Velqor time recording"
                  "${VELQOR_PACKAGING_DIR}/man/dedudor.h2m")
  velqor_man_page(dbinit console "create an embedded Velqor database"
                  "${VELQOR_PACKAGING_DIR}/man/tools.h2m")
  velqor_man_page(demoshow console "show the holiday calendar of an embedded Velqor database"
                  "${VELQOR_PACKAGING_DIR}/man/tools.h2m")
  velqor_man_page(holidays console "print the public holidays of a year"
                  "${VELQOR_PACKAGING_DIR}/man/tools.h2m")
  velqor_man_page(konfig console "show and change the Velqor system configuration with its history"
                  "${VELQOR_PACKAGING_DIR}/man/konfig.h2m")
  # The Qt programs answer --help before they need a display, so help2man runs them anywhere.
  if(TARGET regionen)
    velqor_man_page(regionen dialogs "maintain the regions and their holiday calendar (Qt)"
                    "${VELQOR_PACKAGING_DIR}/man/dialogs.h2m")
  endif()
  if(TARGET dialogs)
    velqor_man_page(dialogs dialogs "try every dialog of the Velqor library (Qt)"
                    "${VELQOR_PACKAGING_DIR}/man/dialogs.h2m")
  endif()
else()
  message(STATUS "help2man not found: no manual pages (scripts/install-deps installs it)")
endif()
add_custom_target(velqor_docs ALL DEPENDS ${aGeneratedDocs})

# --- install rules ------------------------------------------------------------------------------

install(TARGETS dedudor dbinit demoshow holidays konfig
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT console)
install(FILES schema/sqlite.sql schema/mssql.sql schema/oracle.sql schema/postgres.sql
              schema/demo-data.sql
        DESTINATION "${CMAKE_INSTALL_DATADIR}/velqor/schema" COMPONENT console)
install(FILES README.md "${VELQOR_PACKAGING_DIR}/copyright"
              "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${VELQOR_CONSOLE_DOC_DIR}" COMPONENT console)
install(CODE "
  set(VELQOR_UNIT_SOURCE_DIR \"${VELQOR_PACKAGING_DIR}/systemd\")
  set(VELQOR_UNIT_WORK_DIR \"${PROJECT_BINARY_DIR}/packaging\")
  set(VELQOR_STATE_DIR \"${VELQOR_STATE_DIR}\")
  set(VELQOR_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallUnits.cmake\")"
  COMPONENT console)

# The Qt programs that the build has go into velqor-dialogs.
set(CPACK_COMPONENTS_ALL console)
set(aQtPrograms)
foreach(program IN ITEMS dialogs regionen)
  if(TARGET ${program})
    list(APPEND aQtPrograms ${program})
  endif()
endforeach()
if(aQtPrograms)
  install(TARGETS ${aQtPrograms} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT dialogs)
  install(FILES "${VELQOR_PACKAGING_DIR}/copyright" "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/velqor-dialogs" COMPONENT dialogs)
  list(APPEND CPACK_COMPONENTS_ALL dialogs)
endif()

# --- Debian packages ----------------------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velqor)
set(CPACK_PACKAGE_VENDOR "Velqor")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELQOR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE velqor)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CONSOLE_PACKAGE_NAME velqor-console)
# adduser for the maintainer script; the rest comes from dpkg-shlibdeps.
set(CPACK_DEBIAN_CONSOLE_PACKAGE_DEPENDS adduser)
# The default driver for SQL Server is FreeTDS; the others serve data sources of those kinds.
set(CPACK_DEBIAN_CONSOLE_PACKAGE_RECOMMENDS "tdsodbc")
set(CPACK_DEBIAN_CONSOLE_PACKAGE_SUGGESTS "libsqliteodbc, odbc-postgresql")
set(CPACK_DEBIAN_CONSOLE_PACKAGE_CONTROL_EXTRA
    "${VELQOR_PACKAGING_DIR}/deb/postinst" "${VELQOR_PACKAGING_DIR}/deb/prerm"
    "${VELQOR_PACKAGING_DIR}/deb/postrm")
set(CPACK_COMPONENT_CONSOLE_DESCRIPTION
"service console of the Velqor time recording
The console dedudor starts the Velqor library (settings, database through
ODBC or an embedded SQLite file, messages, system configuration) and checks
the public-holiday calendar of every region for three years, at a terminal
or scheduled with `dedudor --run f`. Includes dbinit, demoshow, holidays,
konfig (the system configuration and its history without SQL), the database
schema files and a daily systemd timer (not enabled).")

set(CPACK_DEBIAN_DIALOGS_PACKAGE_NAME velqor-dialogs)
# Without a platform plugin a Qt program finds nothing to open its windows on.
set(CPACK_DEBIAN_DIALOGS_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
set(CPACK_COMPONENT_DIALOGS_DESCRIPTION
"dialogs of the Velqor time recording (Qt)
The Qt 6 programs of the Velqor library's dialogs, such as regionen, which
edits the regions and their holiday calendars. They are kept apart from
velqor-console so that a server without a desktop needs no Qt.")

include(CPack)
