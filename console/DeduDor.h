#pragma once
// The service console DeduDor: starts the product's library in its fixed order of 16 counted
// steps, offers the holiday calendar check on a one-key menu and shuts down.
//
// Standard output carries only the console's own texts (banner, menu, closing lines, the
// handlers' error lines and the user name after a failed connection); messages and questions
// go through GMessageBox, whose terminal view writes to standard error.
//
// Exit codes: CONSOLE_EXIT_OK after a normal end (also "no function selected").
// 1 (several names, one value: an error the console has reported, see its text):
// CONSOLE_EXIT_HANDLED after an error reported by one of the two handlers;
// CONSOLE_EXIT_INCOMPLETE when the holiday check could not write every row;
// CONSOLE_EXIT_CLOCK when the system clock lies before 1970 or after 11.04.2262
// (GConsoleClockUsable: nothing is started); CONSOLE_EXIT_OUTPUT_LOST when the work was done
// but a text for the terminal could not be written (standard output or error: a reader that
// has gone, a full device; GConsoleOutputVerdict).
// 2: CONSOLE_EXIT_NO_DATABASE when the database could not be reached. A lost database and an
// unresolved deadlock end the process from within the database layer (exit code 2), an
// exception of another kind leaves the routine after the shut-down.

// Step counter value once start-up is complete and the menu is shown.
inline constexpr int CONSOLE_STEPS = 16;

inline constexpr int CONSOLE_EXIT_OK = 0;
inline constexpr int CONSOLE_EXIT_HANDLED = 1;
inline constexpr int CONSOLE_EXIT_INCOMPLETE = 1;
inline constexpr int CONSOLE_EXIT_OUTPUT_LOST = 1;
inline constexpr int CONSOLE_EXIT_CLOCK = 1;
inline constexpr int CONSOLE_EXIT_NO_DATABASE = 2;
inline constexpr int CONSOLE_EXIT_UNHANDLED = 2;

// The formats every text of the run relies on (dates in error lines, SQL literals, the
// configuration's times and numbers): German dates, but a full stop as decimal separator.
// The console sets them in its start-up; other programs on the console's footing call it first.
void GFixFormatSettings();

// The whole program. Main thread; call once per process (the start-up fills process-wide
// state that nothing resets). iMenuKey 0 reads the menu's key and, after the function, the
// final key from the keyboard. Any other value is taken as the menu's key (dedudor --run f,
// for schedulers): the menu reads no key and leaves out the prompt for the final key, since
// nobody is there to press one; everything else (texts, messages, logs, exit codes) stays.
int GDeduDorMain(int iMenuKey = 0);
