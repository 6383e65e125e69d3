#pragma once
// Runs a piece of the library in a child process whose standard streams are a real terminal
// (a pty) or a pipe, so the terminal forms are tested as a user meets them.

#include <functional>
#include <string>

struct TChild {
  int iPid = -1;
  int fdIo = -1;       // pty master, or the read end of the child's standard error
  int fdResult = -1;   // read end of the child's result pipe
};

// fnBody runs in the child; its return value is the exit code (0..255) and sResult, written by
// the body through WriteChildResult, can be read back with ReadChildResult.
TChild StartInPty(const std::function<int()>& fnBody, int iColumns = 80);
// Standard input at its end at once (an empty pipe whose writer is closed), standard error to
// a pipe.
TChild StartWithClosedStdin(const std::function<int()>& fnBody);

void WriteChildResult(const std::string& sResult);

// Reads from fdIo until sNeedle appeared (or the child's side closed, or 20 s passed, so a
// broken test ends instead of hanging); returns everything read.
std::string ReadUntil(TChild& child, const std::string& sNeedle);
void SendKeys(const TChild& child, const std::string& sKeys);
// Reads what is left, waits for the child and returns its exit code (-1 when it did not exit
// normally). sRest receives the remaining output, sResult the child's result.
int FinishChild(TChild& child, std::string* psRest = nullptr, std::string* psResult = nullptr);
