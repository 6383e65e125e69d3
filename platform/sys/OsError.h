#pragma once
// The one place where an operating-system failure becomes text or an exception. Every platform
// routine that calls the OS maps its errno through these, so the user always reads the same
// kind of message: what was attempted, then the system's own reason.

#include <string>
#include <string_view>

// How a failure is classed: file and stream operations raise EInOutError, everything else
// (processes, sockets, terminal, host) EOSError.
enum class TOsErrorKind { InOut, OS };

// errno of the calling thread, read right after the failing call.
int LastOsError();
// The system's text for an error code (strerror), never empty.
std::string OsErrorText(int iCode);
// The text of LastOsError().
std::string LastOsErrorText();

// Raises EInOutError or EOSError with "<sContext>: <system text>" (sContext left out when
// empty). Callers pass the errno they saved, so nothing between the failing call and this one
// can replace it.
[[noreturn]] void RaiseOsError(TOsErrorKind kind, int iCode, std::string_view sContext);
// The same for failures whose reason is not an errno (name resolution): "<sContext>: <sReason>".
[[noreturn]] void RaiseOsError(TOsErrorKind kind, std::string_view sContext,
                               std::string_view sReason);
