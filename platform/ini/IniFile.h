#pragma once
// Private-profile files (qalmo.ini, wserver.ini, ...) read and written as the Windows
// private-profile functions do, in the same line format:
//
//   [section]            a section header; blanks around the name are ignored
//   key=value            blanks around key and value are ignored; a value that starts and
//                        ends with a double quote is read without the two quotes
//   anything else        (comments, lines without "=") ignored on reading, kept on writing
//
// Section and key names are matched without regard to case (Windows-1252 letters); the first
// section and the first key of that name count. Lines may end with CR, LF or CR LF; a CR on
// its own is a line end like the others (so "baz=va<CR>lue" is the key baz with the value "va"
// and a line "lue", and a rewrite ends both lines with CR LF). The last line needs no line
// end. Text is Windows-1252, unchanged; a file that starts with the UTF-8 byte order mark is
// read as UTF-8 and written back so: its lines are kept in UTF-8, names and values are
// converted to Windows-1252 when read and from it when written, so that characters outside
// Windows-1252 survive a rewrite in every line whose value the program did not change. A
// write that gives a key the value it reads as already leaves its line as it stands. A file
// in UTF-16 is not understood.
//
// Only a regular file of at most INI_MAX_BYTES is read, never through a symbolic link of
// another user (TryReadWholeFile); anything else counts as a file that cannot be read.
//
// The file is read once when the object is made; Reload() reads it again. A missing file, one
// that exists but cannot be read and one in UTF-16 read as empty (LoadState tells which),
// and the last two are never written: a write raises EInOutError, so that a file whose
// content was not seen is never replaced by one without it. Every write applies the change to the file's current text
// on disk and writes the whole file back, with CR LF line ends, through a temporary file and
// a rename, so a crash never leaves half a file and lines this program does not know survive:
// an existing key is changed in place, a new key goes after the last key line of its section,
// a new section goes at the end. The file is created when missing, with the mode given to the
// constructor (qalmo.ini holds a password: 0600). Between BeginUpdate and EndUpdate writes
// only change the text in memory and EndUpdate writes the file once.
//
// The name is looked up without regard to case (ResolveFileName), so "Qalmo.ini" finds and
// rewrites an existing "qalmo.ini". Not thread-safe; one object per thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/StringList.h"

enum class TIniLoadState { Read, Missing, Unreadable, Utf16 };

// Far above any real settings file: a bigger one under such a name is no settings file.
constexpr int64_t INI_MAX_BYTES = 16 * 1024 * 1024;

class TIniFile {
public:
  explicit TIniFile(const std::string& sFileName, int iFileMode = 0644);

  const std::string& FileName() const { return m_sFileName; }
  TIniLoadState LoadState() const { return m_LoadState; }
  // Why the file's text could not be taken (the OS's reason, or "UTF-16"); empty otherwise.
  const std::string& LoadError() const { return m_sLoadError; }
  // The errno (or OS_ERROR_... code of platform/sys/OsError.h) behind LoadError; 0 otherwise.
  int LoadErrorCode() const { return m_iLoadErrorCode; }

  std::string ReadString(std::string_view sSection, std::string_view sKey,
                         std::string_view sDefault) const;
  // A decimal number, optionally signed, blanks around ignored, "0x" for hexadecimal; the
  // default when the key is missing or its value is no number.
  int ReadInteger(std::string_view sSection, std::string_view sKey, int iDefault) const;
  // Any non-zero integer is true; the default when missing or no number.
  bool ReadBool(std::string_view sSection, std::string_view sKey, bool bDefault) const;

  bool SectionExists(std::string_view sSection) const;
  bool ValueExists(std::string_view sSection, std::string_view sKey) const;
  // Names of all sections / all keys of one section, in file order (first occurrences).
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(std::string_view sSection) const;

  // Writes value as it is (no quotes added). A line break in the value would let the value
  // add lines of its own to the file, so CR and LF in it are written as blanks. Section and key
  // names must be non-empty and free of line breaks, "=" (key) and "]" (section), else
  // EConvertError. EInOutError with the OS's reason when the file cannot be written; the file
  // on disk is then unchanged.
  void WriteString(std::string_view sSection, std::string_view sKey, std::string_view sValue);
  void WriteInteger(std::string_view sSection, std::string_view sKey, int iValue);
  void WriteBool(std::string_view sSection, std::string_view sKey, bool bValue);  // "1"/"0"
  void DeleteKey(std::string_view sSection, std::string_view sKey);
  // Removes every line: the file is written empty (within an update, at its end).
  void Clear();

  void Reload();
  void BeginUpdate();
  void EndUpdate();  // writes when the outermost update ends; EInOutError as WriteString
  // Ends an update without writing. When it is the outermost, every change since BeginUpdate
  // is dropped and the lines are read from the file again. Never raises.
  void CancelUpdate() noexcept;

  // The file's text as it would be written now (lines joined with CR LF).
  std::string Text() const;

private:
  int FindSection(std::string_view sSection) const;        // header line or -1
  int FindKey(int iSection, std::string_view sKey) const;  // key line or -1
  void Save();
  void Change(std::string_view sSection, std::string_view sKey, const std::string* psValue);
  // Between the file's encoding (UTF-8 after a byte order mark) and Windows-1252.
  std::string FromFile(std::string_view s) const;
  std::string ToFile(std::string_view s) const;

  std::string m_sFileName;
  int m_iFileMode;
  int m_iUpdateDepth = 0;
  bool m_bModified = false;
  TIniLoadState m_LoadState = TIniLoadState::Missing;
  std::string m_sLoadError;
  int m_iLoadErrorCode = 0;
  bool m_bUtf8 = false;  // started with the UTF-8 byte order mark
  TStringList m_Lines;   // the file's lines as read, changed in place by writes
};

// Keeps an update open for a scope. Commit writes the file once (EInOutError as WriteString);
// a scope left without Commit, by an exception or an early return, cancels the update, so a
// half-done update is never written.
class CIniUpdate {
public:
  explicit CIniUpdate(TIniFile& ini) : m_Ini(ini) { m_Ini.BeginUpdate(); }
  ~CIniUpdate() {
    if (!m_bEnded) m_Ini.CancelUpdate();
  }
  CIniUpdate(const CIniUpdate&) = delete;
  CIniUpdate& operator=(const CIniUpdate&) = delete;

  void Commit() {
    m_bEnded = true;  // a failing write has ended the update as well
    m_Ini.EndUpdate();
  }

private:
  TIniFile& m_Ini;
  bool m_bEnded = false;
};
