#pragma once
// konfig's work once the command line is read: connects as the service console does (or to
// an embedded database file), runs one command and answers the exit code. Standard output
// carries the command's result only; messages, questions and errors go to standard error.
//
// Reading needs nothing but the connection. Changing needs a login (--login NAME, the
// password from VELQOR_USER_PASSWORD or asked at the terminal) with the update right on the
// program function CONFIG, as in the configuration windows: the database's own login is the
// program's, shared by everyone, so only the product's user names who changed a value, and
// the GLLOG row carries that user's number.
//
// Exit codes: KONFIG_EXIT_OK (also a value that was already in force), KONFIG_EXIT_ERROR (an
// unknown name, a value of the wrong kind, no right, nothing written), KONFIG_EXIT_UNUSABLE
// (a bad command line, or the database could not be reached). Main thread; once per process.

#include "console/konfig/KonfigOptions.h"

inline constexpr int KONFIG_EXIT_OK = 0;
inline constexpr int KONFIG_EXIT_ERROR = 1;
inline constexpr int KONFIG_EXIT_UNUSABLE = 2;

// The program function whose update right allows changing configuration values.
inline constexpr const char* KONFIG_RIGHTS_FUNCTION = "CONFIG";

int GKonfigRun(const TKonfigOptions& options);
