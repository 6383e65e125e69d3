#pragma once
// How the database layer ends the program when it cannot go on (connection lost, deadlock not
// resolved). Tests watch it through g_pfnDbProcessEnd (db/DbSeams.h).

// Exit code when the program ends itself because the database is lost or a deadlock cannot
// be resolved.
constexpr int DB_EXIT_CODE_LOST = 2;

[[noreturn]] void GDbEndProcess(int iExitCode);
