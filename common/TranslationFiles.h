#pragma once
// The catalogue's file names and the little file handling its loaders share. The files are
// found in g_sStartDir (the current directory while it is still empty) and, for the main and
// user files, in its parent directory; the loaders do not change the process's current
// directory, they resolve the names against g_sStartDir instead.

#include <cstdint>
#include <string>
#include <vector>

namespace TranslationFiles {

// Names derived from the main file's name: its base is the name up to its first ".".
struct TNames {
  std::string sBase;    // "Qalmo"
  std::string sMain;    // base + ".txt"
  std::string sUser;    // base + "user.txt"
  std::string sBackup;  // base + "user_bak.txt"
  std::string sWork;    // base + "_tmp.txt"
};
TNames NamesOf(const std::string& sMainFileName);

// "qalmocache" + language + ".txt"
std::string CacheName(int iLanguage);

// sName in g_sStartDir, and in its parent directory. A name with a directory of its own is
// taken as it stands (InStartDir) or relative to that directory's parent (InParentDir).
std::string InStartDir(const std::string& sName);
std::string InParentDir(const std::string& sName);

// Modification time of a file (any clock, only compared), 0 when it does not exist.
int64_t FileTime(const std::string& sPath);

// The lines of a file's content: CR, LF and CR LF each end a line, a last line without line
// end counts. Empty lines may appear; they carry nothing for the catalogue.
std::vector<std::string> SplitLines(const std::string& sContent);

// The ";"-separated fields of a text ("a;;b" gives "a", "", "b"; "" gives one empty field).
std::vector<std::string> SplitFields(const std::string& sText);

bool IsComment(const std::string& sLine);

}  // namespace TranslationFiles
