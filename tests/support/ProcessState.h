#pragma once
// Puts every process-wide value of the library back to how a fresh process has it, so that no
// test sees what an earlier one left: settings, language, message reporting, the database
// layer's hooks and transaction depth, the configuration and rights caches, the clock and the
// SQL fault injection. What a test program installs for all its tests stays: the message box
// view (CRecordedMessages puts the terminal view back) and the input dialogs. The data modules
// and their connections are the fixtures' own (GFreeAllDataModules).

void GResetProcessState();
