/*
 * Decides which rights a user has for one program function by reading the user table and then the
 * rights table through one shared memory table. The user is found by name and, unless bNoPassword
 * is set, also by encoded password. A positive LINK_RECHT makes the rights come from the linked
 * user's number, and that user's NOCOOP4AUGEN flag goes into g_bNoCoop4Augen. The administrator
 * gets admin rights for the admin functions without any rights row; everyone else's rights come
 * from the flags of the GLRECHT row. With g_bRightsOff everything is granted without a query.
 */
#include "forms/Rights.h"

#include "common/Password.h"
#include "db/DataModules.h"
#include "db/SharedTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

bool g_bRightsOff = false;
std::string g_sAdminName;
std::string g_sPasswordKey;
bool g_bNoCoop4Augen = false;

namespace {

// What GEncodePassword answers instead of a comparison value (a key that is not 16 long).
const char* const ENCODE_FAILED = "Fehler bei GEncodePassword";

// Opens a text into the check's memory table and closes it on every way out. The layer keeps
// the fields a table already has, and the check reads three different column sets into the
// same table, so each query starts without fields.
class CCheckQuery {
public:
  // Members are built in declaration order, so the guard exists before GSqlOpenShared runs and
  // still closes the table when the open throws.
  explicit CCheckQuery(const std::string& sSql) : m_Table(Table()), m_Close(m_Table) {
    GSqlOpenShared(m_Table, sSql);
  }

  // A query that did not open counts as not found, the same as one without rows.
  bool Found() const { return m_Table.Active() && !m_Table.IsEmpty(); }
  TField& Field(const char* pszName) const { return m_Table.FieldByName(pszName); }

private:
  static TQRNkbmMemTable& Table() {
    if (!QalmoDS)
      throw EInvalidOperation(
          "GCheckRights: the data module QalmoDS must be created before rights are checked");
    return QalmoDS->m_qBCheckPerm;
  }
  TQRNkbmMemTable& m_Table;
  CSharedTableGuard m_Close;
};

bool IsAdminFunction(const std::string& sProgram) {
  return sProgram == "BENUTZER" || sProgram == "CONFIG" || sProgram == "TERMCONFIG";
}

// GLUPDATE "1" gives both update and change, "2" gives change only; a row with GLREAD "1",
// GLUPDATE "2" and GL4AUGEN "0" gives RIGHT_READ | RIGHT_CHANGE.
int RightsFromRow(const CCheckQuery& query) {
  const std::string sUpdate = query.Field("GLUPDATE").AsString();
  int iRights = 0;
  if (query.Field("GLREAD").AsString() == "1") iRights |= RIGHT_READ;
  if (sUpdate == "1") iRights |= RIGHT_UPDATE;
  if (query.Field("GL4AUGEN").AsString() == "1") iRights |= RIGHT_4AUGEN;
  if (sUpdate == "1" || sUpdate == "2") iRights |= RIGHT_CHANGE;
  return iRights;
}

}  // namespace

std::string GRightsUserSql(const std::string& sUser, const std::string& sEncodedPassword,
                           bool bNoPassword) {
  std::string sSql = "select BNR, LINK_RECHT, NOCOOP4AUGEN from GLBENUTZ where" +
                     GSqlCondition("NAME", "=", sUser);
  // With bNoPassword the name alone finds the user and the encoded password is left out of the
  // condition.
  if (!bNoPassword) sSql += "and" + GSqlCondition("PASSWORT", "=", sEncodedPassword);
  return sSql;
}

std::string GRightsLinkedUserSql(double dRightsBnr) {
  return "select NOCOOP4AUGEN from GLBENUTZ where" + GSqlCondition("BNR", "=", dRightsBnr);
}

std::string GRightsSql(double dRightsBnr, const std::string& sProgram) {
  return "select * from GLRECHT where" + GSqlCondition("BNR", "=", dRightsBnr) + "and" +
         GSqlCondition("PROGRAMM", "=", sProgram);
}

namespace {

TRightsAnswer CheckRights(const std::string& sUser, const std::string& sPassword,
                          const std::string& sProgram, bool bQuiet, bool bNoPassword) {
  if (g_bRightsOff) return {RIGHTS_ALL, TRightsFinding::Granted};

  std::string sEncoded;
  if (!bNoPassword) {
    sEncoded = GEncodePassword(sUser, sPassword, g_sPasswordKey);
    // Without a usable key every password would encode to the same text: nobody is known.
    if (sEncoded == ENCODE_FAILED) return {0, TRightsFinding::LoginFailed};
  }

  double dRightsBnr = 0;
  {
    // The block ends the user queries and closes the table before the rights query opens it again.
    CCheckQuery user(GRightsUserSql(sUser, sEncoded, bNoPassword));
    if (!user.Found()) return {0, TRightsFinding::LoginFailed};
    const double dLink = user.Field("LINK_RECHT").AsFloat();
    if (dLink > 0) {
      dRightsBnr = dLink;
      CCheckQuery linked(GRightsLinkedUserSql(dRightsBnr));
      // The login itself has succeeded here, so a missing linked user gives NoRights, not
      // LoginFailed.
      if (!linked.Found()) return {0, TRightsFinding::NoRights};
      g_bNoCoop4Augen = linked.Field("NOCOOP4AUGEN").AsString() == "1";
    } else {
      dRightsBnr = user.Field("BNR").AsFloat();
      g_bNoCoop4Augen = user.Field("NOCOOP4AUGEN").AsString() == "1";
    }
  }

  // The name as given is compared with g_sAdminName only after the login, so the administrator
  // still needs a valid password unless bNoPassword is set.
  if (sUser == g_sAdminName && IsAdminFunction(sProgram))
    return {RIGHTS_ADMIN, TRightsFinding::Granted};

  int iRights = 0;
  {
    CCheckQuery rights(GRightsSql(dRightsBnr, sProgram));
    if (rights.Found()) iRights = RightsFromRow(rights);
  }
  // Any flag counts as granted; no row, or a row with all flags off, gives NoRights.
  const TRightsFinding eFinding = iRights != 0 ? TRightsFinding::Granted : TRightsFinding::NoRights;
  // A check without a password never shows the message, whatever bQuiet says.
  if (bNoPassword) return {iRights, eFinding};
  if (iRights == 0 && !bQuiet)
    GMessageBox(Cp1252("Für diese Programmfunktion haben Sie keine Berechtigung!"), 0x40);
  return {iRights, eFinding};
}

}  // namespace

int GCheckRights(const std::string& sUser, const std::string& sPassword,
                 const std::string& sProgram, bool bQuiet, bool bNoPassword) {
  // Only the rights bits are returned: LoginFailed and NoRights both come back as 0.
  return CheckRights(sUser, sPassword, sProgram, bQuiet, bNoPassword).iRights;
}

TRightsAnswer GCheckRightsFinding(const std::string& sUser, const std::string& sPassword,
                                  const std::string& sProgram, bool bQuiet) {
  // This form always checks the password.
  return CheckRights(sUser, sPassword, sProgram, bQuiet, false);
}
