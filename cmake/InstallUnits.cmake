# The systemd units of the scheduled holiday check, written at install time: only then is the
# prefix certain (cmake --install --prefix, or CPack's /usr), and ExecStart must name the
# installed program. Expects VELQOR_UNIT_SOURCE_DIR, VELQOR_UNIT_WORK_DIR, VELQOR_STATE_DIR
# and VELQOR_BINDIR (relative to the prefix).

# Debian 12 keeps the units of its packages below /lib; any other prefix gets its own
# lib/systemd/system (systemd itself reads /usr/local/lib/systemd/system).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(sUnitDir "/lib/systemd/system")
else()
  set(sUnitDir "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
endif()
set(VELQOR_BIN_DIR "${CMAKE_INSTALL_PREFIX}/${VELQOR_BINDIR}")
configure_file("${VELQOR_UNIT_SOURCE_DIR}/velqor-holidays.service.in"
               "${VELQOR_UNIT_WORK_DIR}/velqor-holidays.service" @ONLY)
file(INSTALL "${VELQOR_UNIT_WORK_DIR}/velqor-holidays.service"
             "${VELQOR_UNIT_SOURCE_DIR}/velqor-holidays.timer"
     DESTINATION "${sUnitDir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
