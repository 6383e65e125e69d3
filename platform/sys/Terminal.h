#pragma once
// The console's terminal: single keys without echo, lines with or without echo, and what the
// standard streams are connected to.
//
// When standard input is a terminal, ReadKey switches it to raw input for the one read (no line
// buffering, no echo) and restores the previous settings on every way out, exceptions
// included; Ctrl+C restores the terminal first and then interrupts the process as usual.
// When standard input is not a terminal (a pipe, a file, /dev/null), keys are read from it one
// byte at a time, so a script can answer prompts with "f\n" and no byte is consumed early.
// Input is expected as UTF-8 (the usual terminal charset); a character that Windows-1252 can
// hold comes back as that single byte ("ä" as 0xE4).
//
// Reads block until a key or the end of input arrives, or, for the reads with a time limit,
// until the limit has passed. Single thread only.

#include <string>

// Key values beyond the 256 byte values.
constexpr int KEY_EOF = -1;      // end of input (or a read error): nothing more will come
constexpr int KEY_TIMEOUT = -2;  // a read with a time limit: no key came in time
constexpr int KEY_ENTER = 0x0d;  // CR and LF both come back as this
constexpr int KEY_ESCAPE = 0x1b;
constexpr int KEY_BACKSPACE = 0x08;  // BS and DEL (0x7f) both come back as this
constexpr int KEY_UP = 0x101;
constexpr int KEY_DOWN = 0x102;
constexpr int KEY_RIGHT = 0x103;
constexpr int KEY_LEFT = 0x104;
constexpr int KEY_HOME = 0x105;
constexpr int KEY_END = 0x106;
constexpr int KEY_DELETE = 0x107;
constexpr int KEY_UNKNOWN = 0x1ff;  // an escape sequence that is none of the above

// One key from standard input: a Windows-1252 byte value 0..255 or one of the KEY_ constants.
// An Escape key alone is told from the start of a sequence by waiting briefly (50 ms on a
// terminal) for the rest of the sequence.
int ReadKey();
// The same for any descriptor (tests use a pipe or the slave side of a pty).
int ReadKeyFrom(int iFd);
// The same, but KEY_TIMEOUT when no key began within iTimeoutMs (negative: no limit); nothing
// is consumed then. The rest of a key that has begun is waited for as above.
int ReadKeyWithin(int iTimeoutMs);
int ReadKeyFromWithin(int iFd, int iTimeoutMs);

// One line from standard input without its line end, converted from UTF-8 to Windows-1252.
// With bEcho false (passwords) a terminal does not show what is typed; the line end that the
// terminal then does not echo is written to standard error. Returns false at the end of input
// when no character was read.
bool ReadTerminalLine(std::string& sLine, bool bEcho);
bool ReadLineFrom(int iFd, std::string& sLine, bool bEcho);

bool StdinIsTerminal();
bool StdoutIsTerminal();
bool StderrIsTerminal();
// Columns of the terminal on standard error (then standard output); 80 when there is none or
// it does not say.
int TerminalWidth();

// Writes text to standard error / standard output, converted from Windows-1252 to UTF-8,
// and flushes. A failing write (a reader that has gone, a full device) neither raises nor
// stops the program: the work goes on, and the first failure is kept for the end of the run
// (StdoutWriteError, StderrWriteError).
void WriteStderr(const std::string& s1252);
void WriteStdout(const std::string& s1252);
// The same for text that is UTF-8 already (the message box draws its frame in UTF-8).
void WriteStderrUtf8(const std::string& sUtf8);

// The errno of the first write to standard output / standard error that failed since the
// program started; 0 while every write succeeded.
int StdoutWriteError();
int StderrWriteError();

// Called first thing in main. Descriptors 0, 1 and 2 that a caller left closed (a shell's
// ">&-") are opened on /dev/null: otherwise the first file the program opens (a log) would
// take the number, and the console's text would land in it. And a write to a pipe whose
// reader has gone fails with EPIPE (SIGPIPE ignored) instead of ending the process, so that
// an output nobody reads any more cannot stop the work half done. Returns false when a closed
// descriptor could not be filled (no /dev/null); the program had better not go on then.
bool HoldStandardStreams();
