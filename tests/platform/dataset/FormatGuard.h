#pragma once
// Puts the process's format settings to the console's values for one test and restores
// whatever was there afterwards.

#include "platform/datetime/DateTime.h"

class TFormatGuard {
public:
  TFormatGuard() : m_Saved(FormatSettings()) { FormatSettings() = TFormatSettings{}; }
  ~TFormatGuard() { FormatSettings() = m_Saved; }
  TFormatGuard(const TFormatGuard&) = delete;
  TFormatGuard& operator=(const TFormatGuard&) = delete;

private:
  TFormatSettings m_Saved;
};
