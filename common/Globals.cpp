#include "common/Globals.h"

int iConfDatabaseType = 0;
std::string g_sStartDir;
std::string g_sComputerName;
bool g_bDbConnectionLost = false;
bool g_bTerminating = false;
bool g_bUnattended = false;
double g_dCurrentBnr = 0;
std::string g_sCurrentUser;
std::string g_sCurrentPassword;
std::string g_sProgramTitle;
std::string g_sDbName;
TQalmoSettings g_Qalmo;
