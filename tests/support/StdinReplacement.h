#pragma once
// Replaces standard input for its lifetime: by /dev/null (no terminal), or by a pty into which
// the answers were typed already, so that the terminal prompts read them as typed keys.

#include <string>

class CStdinReplacement {
public:
  CStdinReplacement();                                    // /dev/null: no terminal
  explicit CStdinReplacement(const std::string& sTyped);  // a pty holding sTyped
  ~CStdinReplacement();
  CStdinReplacement(const CStdinReplacement&) = delete;
  CStdinReplacement& operator=(const CStdinReplacement&) = delete;

private:
  int m_iSavedStdin = -1;
  int m_iMaster = -1;
};
