#pragma once
// The demo database that dbinit --demo makes (regions, accounts, configuration, an
// administrator), for the tests of the windows that work on it.

#include <string>

#include "schema/DbInit.h"

// Creates it in sFile (over whatever is there) and returns the options it was made with: the
// administrator's name, password and the password key.
inline TDbInitOptions GCreateDemoDatabase(const std::string& sFile) {
  TDbInitOptions options = GDbInitDefaults();
  options.sFile = sFile;
  options.bDemo = true;
  options.bForce = true;
  GDbInitCreate(options);
  return options;
}
