// Every process-wide value of the library and every seam through which a test replaces one,
// each with how it is put back to what a fresh process has. GResetProcessState
// (tests/support/ProcessState.h) walks these rows before and after every test, and
// scripts/check-globals fails for a global of a library header that is on no row here (nor on
// its short list of constants and locks). A new global is one more row.
//
// The rows are grouped by the part of the library a program must link to hold them, so that a
// test program resets exactly what it contains:
//   PLATFORM_STATE  platform/, in every test program (platform_test_support)
//   LIBRARY_STATE   common/ to forms/ without Qt (velqor_test_support)
//   WIDGETS_STATE   the dialogs on Qt, forms_qt (widgets_test_support)
//   PROGRAM_STATE   what a program installs once for all its tests (the windows of a Qt
//                   program): named with the reason the reset leaves it alone
// A row is the name and the statements that put it back. Each group's part of the support
// reads this file with its own macro defined; the other groups' rows read as nothing.
//
// Not here: what the library keeps inside its sources without a seam (the first failed write
// to standard output, the years whose rule-book notice was shown): a test can neither set nor
// put it back.

#ifndef PLATFORM_STATE
#define PLATFORM_STATE(name, ...)
#endif
#ifndef LIBRARY_STATE
#define LIBRARY_STATE(name, ...)
#endif
#ifndef WIDGETS_STATE
#define WIDGETS_STATE(name, ...)
#endif
#ifndef PROGRAM_STATE
#define PROGRAM_STATE(name, why)
#endif

// clang-format off

// --- platform/
PLATFORM_STATE(FormatSettings, FormatSettings() = TFormatSettings())
PLATFORM_STATE(SetClock, SetClock({}))
PLATFORM_STATE(SetTickClock, SetTickClock({}))
PLATFORM_STATE(SetSleep, SetSleep({}))
// A program that its environment arms (VELQOR_SQL_FAIL_AFTER, read at the first connection) is
// armed for its tests as it would be without them; otherwise what a test armed ends with it.
PLATFORM_STATE(SetSqlFailAfter, if (std::getenv("VELQOR_SQL_FAIL_AFTER") == nullptr) {
  SetSqlFailAfter(-1);
})
PLATFORM_STATE(SetSqlStatementWatch, SetSqlStatementWatch({}))

// --- forms/ (the library's rows go from its top down, as a program frees what it made)
LIBRARY_STATE(g_bRightsOff, g_bRightsOff = false)
LIBRARY_STATE(g_sAdminName, g_sAdminName.clear())
LIBRARY_STATE(g_sPasswordKey, g_sPasswordKey.clear())
LIBRARY_STATE(g_bNoCoop4Augen, g_bNoCoop4Augen = false)
LIBRARY_STATE(g_bHoursDecimal, g_bHoursDecimal = false)
LIBRARY_STATE(g_iHourSecondsMode, g_iHourSecondsMode = 0)

// --- config/, terminal/
LIBRARY_STATE(g_SysConfig, g_SysConfig = TSysConfig())
LIBRARY_STATE(g_KontoArten, g_KontoArten = TKontoArten())
LIBRARY_STATE(g_pTermLeseFilter, g_pTermLeseFilter.reset())

// --- db/: the data modules in the order of GFreeAllDataModules, then the layer's own state
LIBRARY_STATE(QalmoDS, GFreeDataModule(QalmoDS))
LIBRARY_STATE(GlobalDS, GFreeDataModule(GlobalDS))
LIBRARY_STATE(SysZeDS, GFreeDataModule(SysZeDS))
LIBRARY_STATE(SysDS, GFreeDataModule(SysDS))
LIBRARY_STATE(SysTermUtilsDS, GFreeDataModule(SysTermUtilsDS))
LIBRARY_STATE(SysGetDS, GFreeDataModule(SysGetDS))
LIBRARY_STATE(SysUrlaubDS, GFreeDataModule(SysUrlaubDS))
LIBRARY_STATE(SysTermLadenDS, GFreeDataModule(SysTermLadenDS))
// A fresh process has made no query of GSqlOpen yet; those kept point at freed connections.
LIBRARY_STATE(g_aOpenPool, g_aOpenPool = {})
LIBRARY_STATE(g_aOpenPoolBusy, g_aOpenPoolBusy = {})
LIBRARY_STATE(g_iTransactionDepth, g_iTransactionDepth = 0)
LIBRARY_STATE(g_pfnDbMessageBox, g_pfnDbMessageBox = nullptr)
LIBRARY_STATE(g_pfnDbProcessEnd, g_pfnDbProcessEnd = nullptr)
LIBRARY_STATE(g_pfnDbShowException, g_pfnDbShowException = nullptr)

// --- log/
// A fresh box, without the messages log of the test before (its folder went with that test); it
// keeps what a window view set about the screen.
LIBRARY_STATE(GlobalMessageBox, if (GlobalMessageBox != nullptr) {
  GlobalMessageBox->FormClose();
  GRecreateGlobalMessageBox();
})
LIBRARY_STATE(g_pfnAlarmInsert, g_pfnAlarmInsert = nullptr)
LIBRARY_STATE(g_fnSysLogBeforeCreateDir, g_fnSysLogBeforeCreateDir = nullptr)
LIBRARY_STATE(g_pStatusBar, g_pStatusBar = nullptr)
LIBRARY_STATE(g_pStatusLog, g_pStatusLog = nullptr)
PROGRAM_STATE(GSetMessageBoxView, "a Qt program shows its boxes as windows in every test; "
                                  "CRecordedMessages puts the terminal view back itself")
PROGRAM_STATE(GSetInputDialogs, "a Qt program asks through its dialogs in every test; a test "
                                "that installs its own puts the prompts back itself")

// --- common/
LIBRARY_STATE(g_Qalmo, g_Qalmo = TQalmoSettings())
LIBRARY_STATE(iConfDatabaseType, iConfDatabaseType = 0)
LIBRARY_STATE(g_sStartDir, g_sStartDir.clear())
LIBRARY_STATE(g_sComputerName, g_sComputerName.clear())
LIBRARY_STATE(g_sProgramTitle, g_sProgramTitle.clear())
LIBRARY_STATE(g_sDbName, g_sDbName.clear())
LIBRARY_STATE(g_dCurrentBnr, g_dCurrentBnr = 0)
LIBRARY_STATE(g_sCurrentUser, g_sCurrentUser.clear())
LIBRARY_STATE(g_sCurrentPassword, g_sCurrentPassword.clear())
LIBRARY_STATE(g_bDbConnectionLost, g_bDbConnectionLost = false)
LIBRARY_STATE(g_bTerminating, g_bTerminating = false)
LIBRARY_STATE(g_bUnattended, g_bUnattended = false)
LIBRARY_STATE(g_slTranslation, g_slTranslation.Clear())
LIBRARY_STATE(g_slLanguages, g_slLanguages.Clear())
LIBRARY_STATE(g_aslLanguage, g_aslLanguage.clear())  // the lists are the host's
LIBRARY_STATE(g_iSprache, g_iSprache = 0)

// --- forms/ on Qt
WIDGETS_STATE(g_bMdiMode, g_bMdiMode = false)
WIDGETS_STATE(g_pfnCtrlShiftDown, g_pfnCtrlShiftDown = CTRL_SHIFT_DOWN_AT_START)
// Set while the dialog shows, by the dialog's own routine; never one open between tests.
WIDGETS_STATE(Eingabe, Eingabe = nullptr)
WIDGETS_STATE(Kalender, Kalender = nullptr)

// clang-format on

#undef PLATFORM_STATE
#undef LIBRARY_STATE
#undef WIDGETS_STATE
#undef PROGRAM_STATE
