#include "db/DbMessages.h"

#include "db/DbSeams.h"
#include "log/MessageBox.h"

std::function<int(const std::string&, int)> g_pfnDbMessageBox;

int GDbMessage(const std::string& sText, int iFlags) {
  if (g_pfnDbMessageBox) return g_pfnDbMessageBox(sText, iFlags);
  return GMessageBox(sText, iFlags);
}
