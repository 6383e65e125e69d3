#pragma once
// The one place where an operating-system failure becomes text or an exception. Every platform
// routine that calls the OS maps its errno through these, so the user always reads the same
// kind of message: what was attempted, then the system's own reason.

#include <string>
#include <string_view>

// How a failure is classed: file and stream operations raise EInOutError, everything else
// (processes, sockets, terminal, host) EOSError.
enum class TOsErrorKind { InOut, OS };

// Refusals of the platform's own that no errno names, passed like errno codes (above every
// errno) so that callers report them as they report OS failures; OsErrorText gives their text.
// A FIFO, device, socket or directory where a regular file is expected: reading a FIFO or
// /dev/zero as a settings file would wait or read for ever.
constexpr int OS_ERROR_NOT_REGULAR = 100001;
// A symbolic link that belongs to another user (see OpenOwnLinksOnly).
constexpr int OS_ERROR_FOREIGN_LINK = 100002;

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
