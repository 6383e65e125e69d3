#include "platform/sqlclient/sqlite/SqliteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/errors/Errors.h"
#include "platform/sqlclient/ClientSupport.h"
#include "platform/sqlclient/IsoDateTime.h"
#include "platform/sqlclient/sqlite/SqliteError.h"
#include "platform/sqlclient/sqlite/SqliteResult.h"
#include "platform/text/Text.h"

namespace {

struct TStmtDeleter {
  void operator()(sqlite3_stmt* p) const { sqlite3_finalize(p); }
};
using TStmtPtr = std::unique_ptr<sqlite3_stmt, TStmtDeleter>;

void DbNameFunction(sqlite3_context* pContext, int, sqlite3_value**) {
  const auto* pName = static_cast<const std::string*>(sqlite3_user_data(pContext));
  sqlite3_result_text(pContext, pName->c_str(), static_cast<int>(pName->size()), SQLITE_TRANSIENT);
}

int BindBlob(sqlite3_stmt* pStmt, int iIndex, const TBytes& aBytes) {
  // An empty blob stays an empty blob; binding a null pointer would store NULL.
  if (aBytes.empty()) return sqlite3_bind_zeroblob(pStmt, iIndex, 0);
  return sqlite3_bind_blob64(pStmt, iIndex, aBytes.data(), aBytes.size(), SQLITE_TRANSIENT);
}

int BindValue(sqlite3_stmt* pStmt, int iIndex, const TSqlParam& param) {
  const TVariant& v = param.vValue;
  if (IsBinaryFieldType(param.eType) && !v.IsNull()) {
    // A text handed in for a BLOB keeps its bytes as they are: no code page conversion.
    return BindBlob(pStmt, iIndex, v.AsBytes());
  }
  switch (v.GetKind()) {
    case TVariant::Kind::Null: return sqlite3_bind_null(pStmt, iIndex);
    case TVariant::Kind::Bool: return sqlite3_bind_int(pStmt, iIndex, v.AsBoolean() ? 1 : 0);
    case TVariant::Kind::Int: return sqlite3_bind_int64(pStmt, iIndex, v.AsInt64());
    case TVariant::Kind::Float: return sqlite3_bind_double(pStmt, iIndex, v.AsFloat());
    case TVariant::Kind::DateTime: {
      const std::string sIso = FormatIsoDateTime(v.AsDateTime());
      return sqlite3_bind_text(pStmt, iIndex, sIso.c_str(), static_cast<int>(sIso.size()),
                               SQLITE_TRANSIENT);
    }
    case TVariant::Kind::Bytes: return BindBlob(pStmt, iIndex, v.AsBytes());
    case TVariant::Kind::String: {
      const std::string sUtf8 = ToUtf8(v.AsString());
      return sqlite3_bind_text64(pStmt, iIndex, sUtf8.data(), sUtf8.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
  }
  return SQLITE_MISUSE;
}

// Binds every ":NAME" of the statement; a marker without a value is an error rather than a
// silent NULL.
void BindParams(sqlite3* pDb, sqlite3_stmt* pStmt, const std::vector<TSqlParam>& aParams,
                int iBusyTimeoutMs) {
  const int iCount = sqlite3_bind_parameter_count(pStmt);
  for (int i = 1; i <= iCount; ++i) {
    const char* pName = sqlite3_bind_parameter_name(pStmt, i);
    const std::string sName = pName ? Cp1252(pName + 1) : std::string();
    const TSqlParam* pParam = nullptr;
    for (const TSqlParam& param : aParams)
      if (!sName.empty() && SameText(param.sName, sName)) pParam = &param;
    if (pParam == nullptr)
      throw EDatabaseError("No value given for parameter " +
                               (pName ? Cp1252(pName) : "?" + std::to_string(i)) +
                               "; pass it by name without the leading ':'",
                           SQLITE_RANGE, SqliteSqlState(SQLITE_RANGE));
    const int iRc = BindValue(pStmt, i, *pParam);
    if (iRc != SQLITE_OK) throw SqliteError(pDb, iRc, iBusyTimeoutMs);
  }
}

// SQLite's UTF-8 form of a statement. A text of plain ASCII is that already and is used as it
// stands (most statements are), so that it is not copied byte by byte; sBuffer holds a
// converted text.
const std::string& Utf8Text(const std::string& s1252, std::string& sBuffer) {
  if (std::all_of(s1252.begin(), s1252.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return s1252;
  sBuffer = ToUtf8(s1252);
  return sBuffer;
}

enum class TFileKind { Database, Empty, Foreign };

// What an existing file to be opened as a database is, told by its first 16 bytes: SQLite takes
// a file too short for its header (0 bytes, but also 1) for a new database and writes one into
// it, and a file that is not regular (a FIFO) is no database either. A name without a file
// (an in-memory database) counts as a database.
TFileKind DatabaseFileKind(const char* pszFileName) {
  static constexpr char SQLITE_HEADER[] = "SQLite format 3";  // with its zero byte: 16 bytes
  if (pszFileName == nullptr || *pszFileName == '\0') return TFileKind::Database;
  const int iFd = ::open(pszFileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (iFd < 0) return TFileKind::Database;  // SQLite reports what it cannot open itself
  struct stat st;
  char acHeader[sizeof SQLITE_HEADER] = {};
  ssize_t n = -1;
  if (::fstat(iFd, &st) == 0 && S_ISREG(st.st_mode)) n = ::pread(iFd, acHeader, sizeof acHeader, 0);
  ::close(iFd);
  if (n == 0) return TFileKind::Empty;
  return n == static_cast<ssize_t>(sizeof acHeader) &&
                 std::memcmp(acHeader, SQLITE_HEADER, sizeof acHeader) == 0
             ? TFileKind::Database
             : TFileKind::Foreign;
}

}  // namespace

bool IsIgnoredSessionStatement(const std::string& sSql) {
  // Nearly every statement is told apart by its first letter, without copying its text.
  size_t iFirst = 0;
  while (iFirst < sSql.size() && static_cast<unsigned char>(sSql[iFirst]) <= ' ') ++iFirst;
  if (iFirst == sSql.size() || (sSql[iFirst] != 's' && sSql[iFirst] != 'S')) return false;
  const std::string s = LowerCase(Trim(sSql));
  for (const char* pKeyword : {"language", "dateformat"}) {
    const std::string sWord = pKeyword;
    if (s.rfind("set", 0) != 0 || s.size() < 4 || static_cast<unsigned char>(s[3]) > ' ') continue;
    const std::string sRest = TrimLeft(std::string_view(s).substr(3));
    if (sRest.rfind(sWord, 0) == 0 &&
        (sRest.size() == sWord.size() || static_cast<unsigned char>(sRest[sWord.size()]) <= ' '))
      return true;
  }
  return false;
}

TSqliteConnection::TSqliteConnection(const TSqlConnectParams& params)
    : m_iBusyTimeoutMs(params.iBusyTimeoutMs), m_sDatabaseFile(params.sDatabaseFile) {
  const std::string sFileUtf8 = ToUtf8(params.sDatabaseFile);
  // A name that starts with "file:" is an SQLite URI (file:demo.db?mode=ro opens the file
  // read-only); asked for explicitly, so that it does not depend on how the library was built.
  const int iFlags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | (params.bCreateDatabase ? SQLITE_OPEN_CREATE : 0);
  int iRc = sqlite3_open_v2(sFileUtf8.c_str(), &m_pDb, iFlags, nullptr);
  if (iRc != SQLITE_OK) {
    EDatabaseError error = SqliteError(m_pDb, iRc, m_iBusyTimeoutMs);
    sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
    throw EDatabaseError(error.Message() + ": " + params.sDatabaseFile, error.NativeCode(),
                         error.SqlState());
  }
  // An empty file may become the new database when one is to be created; a file with anything
  // else in it is never written over.
  const TFileKind kind = DatabaseFileKind(sqlite3_db_filename(m_pDb, "main"));
  if (kind == TFileKind::Empty && !params.bCreateDatabase) {
    // SQLite would take an empty file for a new database and make one of it; for a program
    // that expects its tables that is no database, as a missing file is none.
    Close();
    throw EDatabaseError(
        "unable to open database file: the file is empty (0 bytes) and holds no "
        "database; give the right file or create one with dbinit: " +
            params.sDatabaseFile,
        SQLITE_CANTOPEN, SqliteSqlState(SQLITE_CANTOPEN));
  }
  if (kind == TFileKind::Foreign) {
    Close();
    throw EDatabaseError(
        "file is not a database (it does not start with the SQLite header); "
        "give the right file or create one with dbinit: " +
            params.sDatabaseFile,
        SQLITE_NOTADB, SqliteSqlState(SQLITE_NOTADB));
  }
  sqlite3_extended_result_codes(m_pDb, 1);
  sqlite3_busy_timeout(m_pDb, m_iBusyTimeoutMs);
  auto pName = std::make_unique<std::string>(std::filesystem::path(sFileUtf8).stem().string());
  iRc = sqlite3_create_function_v2(m_pDb, "DB_NAME", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   pName.get(), DbNameFunction, nullptr, nullptr,
                                   [](void* p) { delete static_cast<std::string*>(p); });
  if (iRc != SQLITE_OK) {
    EDatabaseError error = SqliteError(m_pDb, iRc, m_iBusyTimeoutMs);
    Close();
    throw error;
  }
  pName.release();  // owned by SQLite from here on, freed through the destructor above
  try {
    RunPlain("PRAGMA journal_mode=WAL");
  } catch (const EDatabaseError& e) {
    // WAL is an optimisation; a database that cannot switch (another connection keeps it
    // busy, a read-only directory) works with its rollback journal. A file that is no
    // database at all must fail here, at connect, and not at the first query.
    if ((e.NativeCode() & 0xff) == SQLITE_NOTADB || (e.NativeCode() & 0xff) == SQLITE_CORRUPT) {
      Close();
      throw EDatabaseError(e.Message() + ": " + params.sDatabaseFile, e.NativeCode(), e.SqlState());
    }
  }
}

TSqliteConnection::~TSqliteConnection() { Close(); }

void TSqliteConnection::Close() {
  if (m_pDb == nullptr) return;
  // SQLite neither checkpoints nor removes the WAL of a file that has lost its name; left
  // behind, that WAL would merge into whatever file takes the name next.
  if (!m_bFileMoved && FileHasMoved()) LetGoOfMovedFile();
  for (const auto& [sText, pStmt] : m_aPlainStatements) sqlite3_finalize(pStmt);
  m_aPlainStatements.clear();
  // An open transaction is rolled back by closing; sqlite3_close_v2 never fails for good.
  sqlite3_close_v2(m_pDb);
  m_pDb = nullptr;
}

sqlite3* TSqliteConnection::Db() const {
  if (m_pDb == nullptr)
    throw EDatabaseError("The database connection is closed; connect again before using it", 0,
                         "08003");
  return m_pDb;
}

bool TSqliteConnection::FileHasMoved() const {
  int iMoved = 0;
  // An in-memory database has no file and answers SQLITE_NOTFOUND: it never moves.
  return sqlite3_file_control(m_pDb, "main", SQLITE_FCNTL_HAS_MOVED, &iMoved) == SQLITE_OK &&
         iMoved != 0;
}

void TSqliteConnection::LetGoOfMovedFile() {
  m_bFileMoved = true;
  // Both only touch the file this connection opened, through its open descriptor. A checkpoint
  // that other connections of the same file still hold back leaves their frames to them: each
  // empties the WAL the same way when it notices.
  sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_exec(m_pDb, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

void TSqliteConnection::CheckFileStillNamed() {
  if (!m_bFileMoved && FileHasMoved()) LetGoOfMovedFile();
  if (m_bFileMoved)
    throw EDatabaseError("disk I/O error: the database file " + m_sDatabaseFile +
                             " was deleted or replaced while this program had it open; nothing "
                             "more is written to it. Check the file, then start the program again",
                         SQLITE_IOERR, SqliteSqlState(SQLITE_IOERR));
}

void TSqliteConnection::RunPlain(const char* pSql) {
  sqlite3* pDb = Db();
  // BEGIN, COMMIT and ROLLBACK run for every statement of the query layer: prepared once per
  // connection and reset after each run, they are not parsed again each time.
  sqlite3_stmt* pStmt = nullptr;
  for (const auto& [sText, pKept] : m_aPlainStatements)
    if (sText == pSql) pStmt = pKept;
  if (pStmt == nullptr) {
    const int iRc = sqlite3_prepare_v2(pDb, pSql, -1, &pStmt, nullptr);
    if (iRc != SQLITE_OK) {
      sqlite3_finalize(pStmt);
      throw SqliteError(pDb, iRc, m_iBusyTimeoutMs);
    }
    m_aPlainStatements.emplace_back(pSql, pStmt);
  }
  int iRc;
  while ((iRc = sqlite3_step(pStmt)) == SQLITE_ROW) {}
  if (iRc != SQLITE_DONE) {
    const EDatabaseError error = SqliteError(pDb, iRc, m_iBusyTimeoutMs);
    sqlite3_reset(pStmt);
    throw error;
  }
  sqlite3_reset(pStmt);
}

std::unique_ptr<ISqlResult> TSqliteConnection::Open(const std::string& sSql) {
  sqlite3* pDb = Db();
  // Inside a transaction the commit looks at the file; a query there reads the transaction's
  // own snapshot.
  if (m_bFileMoved || !InTransaction()) CheckFileStillNamed();
  if (IsIgnoredSessionStatement(sSql)) return CreateEmptySqlResult();
  const std::string sUtf8 = ToUtf8(sSql);
  sqlite3_stmt* pStmt = nullptr;
  const char* pTail = nullptr;
  const int iRc =
      sqlite3_prepare_v2(pDb, sUtf8.c_str(), static_cast<int>(sUtf8.size()), &pStmt, &pTail);
  TStmtPtr stmt(pStmt);
  if (iRc != SQLITE_OK) throw SqliteError(pDb, iRc, m_iBusyTimeoutMs);
  if (pStmt == nullptr)
    throw EDatabaseError("The query text holds no statement: " + sSql, SQLITE_MISUSE, "42000");
  // A second statement after the select would silently be left out.
  sqlite3_stmt* pSecond = nullptr;
  sqlite3_prepare_v2(pDb, pTail, -1, &pSecond, nullptr);
  const bool bMore = pSecond != nullptr;
  sqlite3_finalize(pSecond);
  if (bMore)
    throw EDatabaseError("A query opens one statement only; run the others with Execute: " + sSql,
                         SQLITE_MISUSE, "42000");
  return std::make_unique<TSqliteResult>(pDb, stmt.release(), m_iBusyTimeoutMs);
}

int64_t TSqliteConnection::Execute(const std::string& sSql, const std::vector<TSqlParam>& aParams) {
  sqlite3* pDb = Db();
  if (m_bFileMoved || !InTransaction()) CheckFileStillNamed();
  if (IsIgnoredSessionStatement(sSql)) return 0;
  std::string sBuffer;
  const std::string& sUtf8 = Utf8Text(sSql, sBuffer);
  const char* pNext = sUtf8.c_str();
  const char* const pEnd = pNext + sUtf8.size();
  int64_t iAffected = 0;
  while (pNext < pEnd) {
    sqlite3_stmt* pStmt = nullptr;
    const char* pTail = nullptr;
    int iRc = sqlite3_prepare_v2(pDb, pNext, static_cast<int>(pEnd - pNext), &pStmt, &pTail);
    TStmtPtr stmt(pStmt);
    if (iRc != SQLITE_OK) throw SqliteError(pDb, iRc, m_iBusyTimeoutMs);
    pNext = pTail;
    if (pStmt == nullptr) continue;  // blanks or a comment
    BindParams(pDb, pStmt, aParams, m_iBusyTimeoutMs);
    // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE through any other
    // statement; only a statement that changed the total changed rows itself.
    const int64_t iTotalBefore = sqlite3_total_changes64(pDb);
    while ((iRc = sqlite3_step(pStmt)) == SQLITE_ROW) {}
    // With a rollback journal SQLite itself refuses the write into a file without its name.
    if (iRc == SQLITE_READONLY_DBMOVED) CheckFileStillNamed();
    if (iRc != SQLITE_DONE) throw SqliteError(pDb, iRc, m_iBusyTimeoutMs);
    if (sqlite3_total_changes64(pDb) != iTotalBefore) iAffected += sqlite3_changes64(pDb);
  }
  return iAffected;
}

void TSqliteConnection::StartTransaction() {
  if (InTransaction())
    throw EDatabaseError(
        "A transaction is already open on this connection; commit or roll it back first",
        SQLITE_MISUSE, "25000");
  if (m_bFileMoved) CheckFileStillNamed();
  RunPlain("BEGIN IMMEDIATE");
}

void TSqliteConnection::Commit() {
  Db();
  CheckFileStillNamed();
  RunPlain("COMMIT");
}

void TSqliteConnection::Rollback() {
  // SQLite may have rolled back already (some errors end the transaction): nothing is left.
  if (!InTransaction()) return;
  RunPlain("ROLLBACK");
}

bool TSqliteConnection::InTransaction() const {
  return m_pDb != nullptr && sqlite3_get_autocommit(m_pDb) == 0;
}
