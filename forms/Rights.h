#pragma once
// The user rights check: which rights a user holds on a program function, as a set of bits,
// from the users table GLBENUTZ (name, encoded password, rights link) and the rights table
// GLRECHT (one row per user number and program function). Callers test single bits.
//
// Main thread only: the check runs its queries on the shared memory table
// QalmoDS->m_qBCheckPerm and writes g_bNoCoop4Augen, so checks must not overlap.

#include <string>

constexpr int RIGHT_READ = 1;    // GLREAD = "1"
constexpr int RIGHT_UPDATE = 2;  // GLUPDATE = "1"
constexpr int RIGHT_4AUGEN = 4;  // GL4AUGEN = "1": changes need a second person
constexpr int RIGHT_CHANGE = 8;  // GLUPDATE = "1" or "2"

// Answer of every check while rights checking is switched off.
constexpr int RIGHTS_ALL = RIGHT_READ + RIGHT_UPDATE + RIGHT_CHANGE;
// Answer for the administrator on the functions "BENUTZER", "CONFIG" and "TERMCONFIG".
constexpr int RIGHTS_ADMIN = RIGHT_READ + RIGHT_UPDATE;

// Set by a program's login; this program sets none of them.
extern bool g_bRightsOff;           // every check answers RIGHTS_ALL without a query
extern std::string g_sAdminName;    // user name of the administrator
extern std::string g_sPasswordKey;  // key of GEncodePassword (16 characters when set)
// Written by every check that finds the user: NOCOOP4AUGEN = "1" of the user whose rights
// apply (the linked user when there is a rights link).
extern bool g_bNoCoop4Augen;

// The rights bits of sUser (and, unless bNoPassword, sPassword) on sProgram. 0 for an unknown
// user, a wrong password, a missing linked user or no GLRECHT row. Unless bNoPassword or
// bQuiet, a known user without any right is told "Für diese Programmfunktion haben Sie keine
// Berechtigung!". Database errors follow the query layer's convention (shown, then EAbort).
// Texts are Windows-1252; names and functions compare as the database compares text.
int GCheckRights(const std::string& sUser, const std::string& sPassword,
                 const std::string& sProgram, bool bQuiet = false, bool bNoPassword = false);

// What a check found, for a window that tells the user why it only shows.
enum class TRightsFinding {
  Granted,      // some right on the function (or rights checking is off)
  LoginFailed,  // no user of that name and password (also: no password key to compare with)
  NoRights,     // the user is known but holds no right on the function (or its rights link
                // points nowhere)
};
struct TRightsAnswer {
  int iRights = 0;
  TRightsFinding eFinding = TRightsFinding::LoginFailed;
};
// GCheckRights with the password compared (bNoPassword false), and why the answer is what it
// is; the same queries, messages and failures.
TRightsAnswer GCheckRightsFinding(const std::string& sUser, const std::string& sPassword,
                                  const std::string& sProgram, bool bQuiet = false);

// The lookup statements, as GCheckRights runs them.
std::string GRightsUserSql(const std::string& sUser, const std::string& sEncodedPassword,
                           bool bNoPassword);
std::string GRightsLinkedUserSql(double dRightsBnr);
std::string GRightsSql(double dRightsBnr, const std::string& sProgram);
