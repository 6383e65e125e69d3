#pragma once
// The login of the Qt programs, which the product's own login screen would do: the user's
// name from the command line, the password from VELQOR_USER_PASSWORD or asked in a window
// (unless bMayAsk is false, as for pictures), checked by GCheckRights on sRightsFunction.
// Passwords are compared in the encoded form of GLBENUTZ with the key
// VELQOR_ADMIN_PASSWORD_KEY (dbinit's default when unset); the administrator is the demo
// database's. A user with rights there becomes the current user (g_sCurrentUser,
// g_sCurrentPassword) and g_dCurrentBnr the user's number, which the audit rows carry.
// Needs a connected database. Main (GUI) thread.

#include <string>

// sUser: Windows-1252, as the names in GLBENUTZ.
void GLogInUser(const std::string& sUser, bool bMayAsk, const char* pszRightsFunction);
