// The schema files of the servers against the embedded one: nothing here can run SQL Server or
// Oracle, so their files are read by a small parser of the test's own and must have the same
// tables, columns (kind of value, text length, required or not), keys and indexes as
// schema/sqlite.sql, the file every test runs. postgres.sql is run for real elsewhere and
// checked here as well.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trimmed(const std::string& s) {
  const size_t iFirst = s.find_first_not_of(" \t\r\n");
  if (iFirst == std::string::npos) return "";
  return s.substr(iFirst, s.find_last_not_of(" \t\r\n") - iFirst + 1);
}

std::string FileText(const std::string& sName) {
  std::ifstream in(std::string(VELQOR_SOURCE_DIR) + "/schema/" + sName, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Statements without comments, upper-cased, each without its closing semicolon.
std::vector<std::string> Statements(const std::string& sText) {
  std::vector<std::string> aStatements;
  std::string sCurrent;
  std::istringstream lines(sText);
  std::string sLine;
  while (std::getline(lines, sLine)) {
    const size_t iComment = sLine.find("--");
    if (iComment != std::string::npos) sLine.erase(iComment);
    sCurrent += Upper(sLine) + " ";
    size_t iEnd;
    while ((iEnd = sCurrent.find(';')) != std::string::npos) {
      aStatements.push_back(Trimmed(sCurrent.substr(0, iEnd)));
      sCurrent.erase(0, iEnd + 1);
    }
  }
  return aStatements;
}

// The parts of a list between parentheses, split at the commas outside inner parentheses.
std::vector<std::string> ListItems(const std::string& sList) {
  std::vector<std::string> aItems;
  std::string sItem;
  int iDepth = 0;
  for (char c : sList) {
    if (c == '(') ++iDepth;
    if (c == ')') --iDepth;
    if (c == ',' && iDepth == 0) {
      aItems.push_back(Trimmed(sItem));
      sItem.clear();
    } else {
      sItem += c;
    }
  }
  if (!Trimmed(sItem).empty()) aItems.push_back(Trimmed(sItem));
  return aItems;
}

// "(A, B)" at or after iFrom: "A,B".
std::string ColumnList(const std::string& s, size_t iFrom = 0) {
  const size_t iOpen = s.find('(', iFrom), iClose = s.find(')', iOpen);
  std::string sColumns;
  for (const std::string& sColumn : ListItems(s.substr(iOpen + 1, iClose - iOpen - 1)))
    sColumns += (sColumns.empty() ? "" : ",") + sColumn;
  return sColumns;
}

// The kind of value a column type holds, with the length of texts: "text(60)", "number",
// "datetime", "binary". Numbers are one kind: the servers spell integers and NUMERIC(10) each
// their own way.
std::string Kind(const std::string& sType) {
  const size_t iParen = sType.find('(');
  const std::string sBase = sType.substr(0, iParen);
  if (sBase == "VARCHAR" || sBase == "VARCHAR2" || sBase == "CHAR")
    return (sBase == "CHAR" ? "char" : "text") + sType.substr(iParen);
  if (sBase == "INTEGER" || sBase == "INT" || sBase == "NUMERIC" || sBase == "NUMBER")
    return "number";
  if (sBase == "DATETIME" || sBase == "DATE" || sBase == "TIMESTAMP") return "datetime";
  if (sBase == "BLOB" || sBase == "BYTEA" || sBase == "VARBINARY") return "binary";
  return "unknown type " + sType;
}

struct TTable {
  std::map<std::string, std::string> mapColumns;  // name -> kind, " required" when NOT NULL
  std::string sPrimaryKey;
  std::set<std::string> setUnique;
  bool operator==(const TTable&) const = default;
};

struct TSchema {
  std::map<std::string, TTable> mapTables;
  std::map<std::string, std::string> mapIndexes;  // name -> TABLE(A,B)
};

TSchema Parse(const std::string& sFile) {
  TSchema schema;
  for (const std::string& sStatement : Statements(FileText(sFile))) {
    std::istringstream words(sStatement);
    std::string sVerb, sWhat, sName;
    words >> sVerb >> sWhat >> sName;
    if (sVerb == "CREATE" && sWhat == "INDEX") {
      const size_t iOn = sStatement.find(" ON ");
      std::istringstream rest(sStatement.substr(iOn + 4));
      std::string sTable;
      rest >> sTable;
      schema.mapIndexes[sName] = sTable + "(" + ColumnList(sStatement, iOn) + ")";
      continue;
    }
    if (sVerb != "CREATE" || sWhat != "TABLE") continue;
    const size_t iOpen = sStatement.find('('), iClose = sStatement.rfind(')');
    TTable& table = schema.mapTables[sName.substr(0, sName.find('('))];
    for (std::string sItem : ListItems(sStatement.substr(iOpen + 1, iClose - iOpen - 1))) {
      if (sItem.rfind("CONSTRAINT ", 0) == 0) sItem = Trimmed(sItem.substr(sItem.find(' ', 11)));
      if (sItem.rfind("PRIMARY KEY", 0) == 0) {
        table.sPrimaryKey = ColumnList(sItem);
        continue;
      }
      if (sItem.rfind("UNIQUE", 0) == 0) {
        table.setUnique.insert(ColumnList(sItem));
        continue;
      }
      std::istringstream column(sItem);
      std::string sColumn, sType;
      column >> sColumn >> sType;
      table.mapColumns[sColumn] = Kind(sType);
      if (sItem.find("NOT NULL") != std::string::npos) table.mapColumns[sColumn] += " required";
      if (sItem.find("PRIMARY KEY") != std::string::npos) table.sPrimaryKey = sColumn;
      if (sItem.find(" UNIQUE") != std::string::npos) table.setUnique.insert(sColumn);
    }
    // A key's columns are required whether the file says so or not.
    for (const std::string& sColumn : ListItems(table.sPrimaryKey))
      if (table.mapColumns[sColumn].find(" required") == std::string::npos)
        table.mapColumns[sColumn] += " required";
  }
  return schema;
}

TEST(SchemaFiles, TheParserReadsWhatTheFilesHold) {
  const TSchema sqlite = Parse("sqlite.sql");
  ASSERT_EQ(sqlite.mapTables.count("PZKALEND"), 1u);
  const TTable& kalend = sqlite.mapTables.at("PZKALEND");
  EXPECT_EQ(kalend.mapColumns.at("DATUM"), "datetime required");
  EXPECT_EQ(kalend.mapColumns.at("BEZ"), "text(60)");
  EXPECT_EQ(kalend.setUnique, (std::set<std::string>{"DATUM,BUNDESLAND"}));
  EXPECT_EQ(sqlite.mapTables.at("CONFIG").sPrimaryKey, "NAME,BNR,DATUM");
  EXPECT_EQ(sqlite.mapTables.at("PZBUNDES").sPrimaryKey, "BUNDESLAND");
  EXPECT_EQ(sqlite.mapTables.at("GLBENUTZ").setUnique, (std::set<std::string>{"NAME"}));
  EXPECT_EQ(sqlite.mapTables.at("PZBUCHUN").mapColumns.at("LFD"), "number required");
  EXPECT_EQ(sqlite.mapTables.at("PZVAR3ST").mapColumns.at("BILD"), "binary");
  EXPECT_EQ(sqlite.mapIndexes.at("GLLOG_DATZEIT"), "GLLOG(DATZEIT)");
  EXPECT_EQ(sqlite.mapTables.size(), 14u);
}

TEST(SchemaFiles, ServerFilesHaveTheTablesColumnsAndKeysOfTheEmbeddedOne) {
  const TSchema sqlite = Parse("sqlite.sql");
  for (const char* pszFile : {"mssql.sql", "oracle.sql", "postgres.sql"}) {
    SCOPED_TRACE(pszFile);
    TSchema server = Parse(pszFile);
    // Oracle brings its own DUAL.
    if (std::string(pszFile) == "oracle.sql") {
      EXPECT_EQ(server.mapTables.count("DUAL"), 0u);
      server.mapTables["DUAL"] = sqlite.mapTables.at("DUAL");
    }
    std::set<std::string> setNames, setServerNames;
    for (const auto& [sName, table] : sqlite.mapTables) setNames.insert(sName);
    for (const auto& [sName, table] : server.mapTables) setServerNames.insert(sName);
    EXPECT_EQ(setServerNames, setNames);
    for (const auto& [sName, table] : sqlite.mapTables) {
      if (server.mapTables.count(sName) == 0) continue;
      const TTable& other = server.mapTables.at(sName);
      EXPECT_EQ(other.mapColumns, table.mapColumns) << sName;
      EXPECT_EQ(other.sPrimaryKey, table.sPrimaryKey) << sName;
      EXPECT_EQ(other.setUnique, table.setUnique) << sName;
    }
    EXPECT_EQ(server.mapIndexes, sqlite.mapIndexes);
  }
}

}  // namespace
