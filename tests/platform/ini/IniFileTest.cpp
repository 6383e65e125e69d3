// Private-profile files: reading as Windows does, writing without losing what we do not know.

#include "platform/ini/IniFile.h"

#include "platform/errors/Errors.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

void Put(const std::string& sName, const std::string& sContent) {
  // The file is opened in binary mode, so every CR and LF in sContent reaches the file unchanged.
  std::ofstream(sName, std::ios::binary) << sContent;
}

// The sample mixes LF, CR LF and lone CR line ends and repeats [db] under another case. It also
// has a line without '=' and no final line end; the read and write tests rely on each of these.
const char* const SAMPLE_INI =
    "; written by hand\n"
    "[DB]\n"
    "  Type = mssql  \n"
    "pw=\"  quoted  \"\n"
    "half=\"open\n"
    "host=\n"
    "a line without equals sign\n"
    "\n"
    "[qalmo]\r\n"
    "serverx=12\r\n"
    "hexval=0x1F\r"
    "dollar=$ff\r"
    "neg=-5\r"
    "bad=12abc\r"
    "flag=2\r"
    "off=0\r"
    "name=M\xFCller\r"
    "[db]\n"
    "type=second\n"
    "extra=1";

class CIniFileTest : public testing::Test {
protected:
  void SetUp() override { Put(m_sFile, SAMPLE_INI); }
  std::string Raw() const { return ReadWholeFile(m_sFile); }
  CTempDir m_Dir;
  // Members are initialised in declaration order, so m_Dir exists before File is called on it
  // here.
  std::string m_sFile = m_Dir.File("qalmo.ini");
};

TEST_F(CIniFileTest, ReadsLikeThePrivateProfileFunctions) {
  // The file is read once into the object. Section and key names match regardless of case, and
  // blanks around keys and values are dropped.
  const TIniFile ini(m_sFile);
  struct {
    const char* sSection;
    const char* sKey;
    const char* sExpected;
  } cases[] = {
      {"db", "type", "mssql"},     // blanks around key and value, case of names
      {"Db", "PW", "  quoted  "},  // quotes removed, what is inside kept
      {"db", "half", "\"open"},    // one quote alone stays
      {"db", "host", ""},          // present but empty: no default
      {"db", "missing", "<default>"},
      {"nosection", "type", "<default>"},
      {"db", "extra", "<default>"},    // the second [db] does not count
      {"QALMO", "name", "M\xFCller"},  // Windows-1252 unchanged
      {"qalmo", "a line without equals sign", "<default>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.sExpected, ini.ReadString(c.sSection, c.sKey, "<default>"))
        << c.sSection << "/" << c.sKey;
  // "0x1F" and "$ff" are read as hexadecimal. A value with trailing junk, "12abc", gives the
  // default, just as a missing key does.
  EXPECT_EQ(12, ini.ReadInteger("qalmo", "serverx", 0));
  EXPECT_EQ(31, ini.ReadInteger("qalmo", "hexval", 0));
  EXPECT_EQ(255, ini.ReadInteger("qalmo", "dollar", 0));
  EXPECT_EQ(-5, ini.ReadInteger("qalmo", "neg", 0));
  EXPECT_EQ(7, ini.ReadInteger("qalmo", "bad", 7));
  EXPECT_EQ(7, ini.ReadInteger("qalmo", "missing", 7));
  // Any nonzero number reads as true, here 2.
  EXPECT_TRUE(ini.ReadBool("qalmo", "flag", false));
  EXPECT_FALSE(ini.ReadBool("qalmo", "off", true));
  EXPECT_TRUE(ini.ReadBool("qalmo", "missing", true));
  // Only the first spelling "DB" is listed, because the later [db] is ignored. Its keys come back
  // in file order and spelling, without the line that lacks '='.
  EXPECT_EQ((std::vector<std::string>{"DB", "qalmo"}), ini.ReadSections());
  EXPECT_EQ((std::vector<std::string>{"Type", "pw", "half", "host"}), ini.ReadSection("db"));
  EXPECT_TRUE(ini.SectionExists("QALMO"));
  EXPECT_TRUE(ini.ValueExists("db", "HOST"));
  EXPECT_FALSE(ini.ValueExists("db", "extra"));
}

TEST_F(CIniFileTest, WritesInPlaceAndKeepsEverythingElse) {
  TIniFile ini(m_sFile);
  // A write rewrites the whole file with CR LF line ends. A replaced line keeps the file's key
  // spelling but loses its blanks. A new key goes after the section's last key line, ahead of the
  // keyless line. Unknown lines, the second [db] included, are kept.
  ini.WriteString("db", "TYPE", "ORACLE");    // in place, the file's spelling of the key
  ini.WriteString("DB", "user", "SYSDBA");    // new key after the section's last key line
  ini.WriteInteger("truckerdb", "port", 25);  // new section at the end
  ini.WriteBool("qalmo", "flag", false);
  EXPECT_EQ(
      "; written by hand\r\n"
      "[DB]\r\n"
      "Type=ORACLE\r\n"
      "pw=\"  quoted  \"\r\n"
      "half=\"open\r\n"
      "host=\r\n"
      "user=SYSDBA\r\n"
      "a line without equals sign\r\n"
      "\r\n"
      "[qalmo]\r\n"
      "serverx=12\r\n"
      "hexval=0x1F\r\n"
      "dollar=$ff\r\n"
      "neg=-5\r\n"
      "bad=12abc\r\n"
      "flag=0\r\n"
      "off=0\r\n"
      "name=M\xFCller\r\n"
      "[db]\r\n"
      "type=second\r\n"
      "extra=1\r\n"
      "[truckerdb]\r\n"
      "port=25\r\n",
      Raw());
  EXPECT_EQ("ORACLE", TIniFile(m_sFile).ReadString("db", "type", ""));
  ini.DeleteKey("db", "half");
  // DeleteKey writes to disk at once, with no explicit save.
  EXPECT_EQ(std::string::npos, Raw().find("half"));
}

TEST_F(CIniFileTest, CreatesTheFileWithItsModeUnderTheNameThatExists) {
  // Reading a missing file gives defaults. The first write creates the file with the given mode;
  // masking with 0777 drops the file-type bits from st_mode.
  TIniFile fresh(m_Dir.File("new.ini"), 0600);
  EXPECT_EQ("d", fresh.ReadString("db", "type", "d"));
  fresh.WriteString("db", "pw", "geheim");
  EXPECT_EQ("[db]\r\npw=geheim\r\n", ReadWholeFile(m_Dir.File("new.ini")));
  struct stat st {};
  ::stat((m_Dir.File("new.ini")).c_str(), &st);
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // A name that differs only in case opens the existing qalmo.ini, and no second file appears.
  TIniFile other(m_Dir.File("Qalmo.INI"));
  EXPECT_EQ("mssql", other.ReadString("db", "type", ""));
  other.WriteString("db", "type", "MSSQL");
  EXPECT_EQ((std::vector<std::string>{"new.ini", "qalmo.ini"}), FindFiles(m_Dir.File("*")));
  EXPECT_NE(std::string::npos, Raw().find("Type=MSSQL\r\n"));
}

TEST_F(CIniFileTest, UnsafeValuesAndNames) {
  TIniFile ini(m_sFile);
  // a value must not add lines of its own (a second [db] with another password, say)
  ini.WriteString("db", "lastusername", "x\r\n[db]\r\npw=evil");
  TIniFile back(m_sFile);
  EXPECT_EQ("x  [db]  pw=evil", back.ReadString("db", "lastusername", ""));
  EXPECT_EQ(std::vector<std::string>({"DB", "qalmo"}), back.ReadSections());
  // Empty names, ']' in a section name, '=' in a key and line breaks in either are refused with
  // EConvertError, before anything is written.
  const std::pair<const char*, const char*> bad[] = {{"", "k"},    {"s", ""},     {"s]", "k"},
                                                     {"s", "k=v"}, {"s\nx", "k"}, {"s", "k\rx"}};
  for (const auto& [sSection, sKey] : bad)
    EXPECT_THROW(ini.WriteString(sSection, sKey, "v"), EConvertError) << sSection << "/" << sKey;
}

TEST_F(CIniFileTest, AFailedWriteLeavesNothingHalfDone) {
  // The directory does not exist. The write throws EInOutError, and nothing new appears in the
  // test directory.
  TIniFile ini(m_Dir.File("nodir/qalmo.ini"));
  EXPECT_THROW(ini.WriteString("db", "type", "MSSQL"), EInOutError);
  EXPECT_EQ((std::vector<std::string>{"qalmo.ini"}), FindFiles(m_Dir.File("*")));
}

TEST_F(CIniFileTest, UpdatesWriteOnceAndWritesSeeTheFileOnDisk) {
  TIniFile ini(m_sFile);
  Put(m_sFile, "[db]\r\nhost=changed elsewhere\r\n");
  {
    // Writes made inside a CIniUpdate are held until Commit. The commit applies them to the file
    // as it is on disk: Put replaced the sample after ini loaded it, and the result keeps the
    // changed host and none of the sample.
    CIniUpdate update(ini);
    ini.WriteString("db", "type", "MSSQL");
    ini.WriteString("db", "user", "u");
    EXPECT_EQ("[db]\r\nhost=changed elsewhere\r\n", Raw());  // nothing written yet
    update.Commit();
  }
  EXPECT_EQ("[db]\r\nhost=changed elsewhere\r\ntype=MSSQL\r\nuser=u\r\n", Raw());
}

TEST_F(CIniFileTest, AnInterruptedUpdateWritesNothing) {
  TIniFile ini(m_sFile);
  Put(m_sFile, "[db]\r\ntype=MSSQL\r\n");
  try {
    CIniUpdate update(ini);
    ini.WriteString("db", "type", "ORACLE");
    ini.WriteString("db", "user", "half");
    // Leaving the scope by a throw, or normally without Commit, drops the held writes. Reads then
    // give the "MSSQL" of the file Put wrote, not the loaded sample's "mssql", and no user key.
    throw Exception("stop");
  } catch (const Exception&) {}
  {
    CIniUpdate update(ini);  // left without Commit
    ini.WriteString("db", "user", "early return");
  }
  EXPECT_EQ("[db]\r\ntype=MSSQL\r\n", Raw());
  // The dropped changes are gone from memory too.
  EXPECT_EQ("MSSQL", ini.ReadString("db", "type", ""));
  EXPECT_EQ("", ini.ReadString("db", "user", ""));
}

TEST_F(CIniFileTest, ReloadSeesTheFileOnDisk) {
  TIniFile ini(m_sFile);
  Put(m_sFile, "[db]\nx=1\n");
  // Plain reads use what was loaded at construction. Only Reload picks up the file written since.
  EXPECT_EQ("", ini.ReadString("db", "x", ""));
  ini.Reload();
  EXPECT_EQ("1", ini.ReadString("db", "x", ""));
}

TEST_F(CIniFileTest, WritesThroughSymbolicLinksAndKeepsThem) {
  namespace fs = std::filesystem;
  fs::create_directories(m_Dir.File("shared/conf"));
  Put(m_Dir.File("shared/conf/real.ini"), "[db]\r\nclient=sqlite\r\n");
  // The chain runs from an absolute link, through a relative link, to the real file. A write goes
  // to the real file, leaves both links in place and leaves no extra file in conf.
  fs::create_symlink("conf/real.ini", m_Dir.File("shared/hop.ini"));  // relative, to its own dir
  fs::remove(m_sFile);
  fs::create_symlink(m_Dir.File("shared/hop.ini"), m_sFile);  // absolute, to a link

  TIniFile(m_sFile).WriteString("db", "type", "MSSQL");

  EXPECT_TRUE(fs::is_symlink(m_sFile));
  EXPECT_TRUE(fs::is_symlink(m_Dir.File("shared/hop.ini")));
  EXPECT_EQ("[db]\r\nclient=sqlite\r\ntype=MSSQL\r\n",
            ReadWholeFile(m_Dir.File("shared/conf/real.ini")));
  EXPECT_EQ((std::vector<std::string>{"real.ini"}), FindFiles(m_Dir.File("shared/conf/*")));

  // A link whose target does not exist yet gets its target created.
  fs::remove(m_Dir.File("shared/conf/real.ini"));
  // With the target gone, the write creates it at the end of the chain, holding only the new key.
  TIniFile(m_sFile).WriteString("db", "type", "ORACLE");
  EXPECT_TRUE(fs::is_symlink(m_sFile));
  EXPECT_EQ("[db]\r\ntype=ORACLE\r\n", ReadWholeFile(m_Dir.File("shared/conf/real.ini")));
}

TEST_F(CIniFileTest, TemporaryFilesOfAKilledWriteAreRemovedByTheNextWrite) {
  const std::string sStale = m_Dir.File(".qalmo.ini.tmpAb12Cd");
  const std::string sBusy = m_Dir.File(".qalmo.ini.tmpXy34Zw");
  const std::string sOther = m_Dir.File(".other.ini.tmpAb12Cd");
  for (const std::string& sName : {sStale, sBusy, sOther}) {
    // Three temporary-looking files are aged by a minute. Two match qalmo.ini's prefix and one
    // belongs to another name; the access time is left untouched through UTIME_OMIT.
    Put(sName, std::string(100000, 'x'));
    const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, sName.c_str(), old, 0);
  }
  // A writer that is still at work holds its file locked.
  const int iBusy = ::open(sBusy.c_str(), O_RDONLY);
  // The exclusive lock marks sBusy as in use. The write below must remove only the unlocked,
  // matching sStale.
  ASSERT_EQ(0, ::flock(iBusy, LOCK_EX));

  TIniFile(m_sFile).WriteString("db", "type", "MSSQL");

  EXPECT_FALSE(std::filesystem::exists(sStale));
  EXPECT_TRUE(std::filesystem::exists(sBusy));
  EXPECT_TRUE(std::filesystem::exists(sOther));
  ::close(iBusy);
}

// A lone CR ends a line when reading, as CR LF and LF do; a rewrite keeps what was read and
// only writes the line ends as CR LF.
TEST_F(CIniFileTest, ALoneCrIsALineEndBeforeAndAfterARewrite) {
  // "va\rlue" splits at the lone CR into baz=va and a line "lue" without '=', so "lue" reads as no
  // key at all.
  Put(m_sFile, "[db]\nbaz=va\rlue\nuser=u\r");
  const TIniFile before(m_sFile);
  EXPECT_EQ("va", before.ReadString("db", "baz", ""));
  EXPECT_EQ("u", before.ReadString("db", "user", ""));

  TIniFile(m_sFile).WriteString("db", "type", "MSSQL");

  // The rewrite turns each lone CR into CR LF. "lue" becomes its own line, and every read gives
  // the same result as before.
  EXPECT_EQ("[db]\r\nbaz=va\r\nlue\r\nuser=u\r\ntype=MSSQL\r\n", Raw());
  const TIniFile after(m_sFile);
  for (const char* pszKey : {"baz", "user", "lue"})
    EXPECT_EQ(before.ReadString("db", pszKey, "-"), after.ReadString("db", pszKey, "-")) << pszKey;
}

TEST_F(CIniFileTest, ByteOrderMarksAndUnreadableFiles) {
  // UTF-8 with its mark: read converted, the mark and the encoding kept on writing.
  Put(m_sFile, "\xEF\xBB\xBF[db]\r\nuser=M\xC3\xBCller\r\n");
  TIniFile utf8(m_sFile);
  EXPECT_TRUE(utf8.SectionExists("db"));
  EXPECT_EQ("M\xFCller", utf8.ReadString("db", "user", ""));
  utf8.WriteString("db", "type", "MSSQL");
  EXPECT_EQ("\xEF\xBB\xBF[db]\r\nuser=M\xC3\xBCller\r\ntype=MSSQL\r\n", Raw());

  // Files whose text could not be seen read as empty and are never written.
  struct TCase {
    const char* pszName;
    std::function<void()> make;
    TIniLoadState state;
  };
  // The length is given because the text holds zero bytes, which would end a plain C string.
  const std::string sUtf16 = std::string("\xFF\xFE[\0d\0b\0]\0", 10);
  const TCase aCases[] = {
      {"UTF-16", [&] { Put(m_sFile, sUtf16); }, TIniLoadState::Utf16},
      {"not readable (a directory)",
       [&] {
         std::filesystem::remove(m_sFile);
         std::filesystem::create_directory(m_sFile);
       },
       TIniLoadState::Unreadable},
  };
  // Each unreadable kind reports its load state and a non-empty error, shows no sections and
  // refuses writes with EInOutError.
  for (const TCase& c : aCases) {
    c.make();
    TIniFile ini(m_sFile);
    EXPECT_EQ(c.state, ini.LoadState()) << c.pszName;
    EXPECT_FALSE(ini.LoadError().empty()) << c.pszName;
    EXPECT_FALSE(ini.SectionExists("db")) << c.pszName;
    EXPECT_THROW(ini.WriteString("db", "type", "MSSQL"), EInOutError) << c.pszName;
  }
  // The refused write left the directory in place rather than replacing it with a file.
  EXPECT_TRUE(std::filesystem::is_directory(m_sFile));
  std::filesystem::remove(m_sFile);
  Put(m_sFile, sUtf16);
  EXPECT_THROW(TIniFile(m_sFile).WriteString("db", "type", "MSSQL"), EInOutError);
  // The refused write leaves the UTF-16 bytes exactly as they were.
  EXPECT_EQ(sUtf16, Raw());
  // An absent file counts as Missing, which differs from Unreadable; the fresh-file test shows
  // that such a file can be written.
  EXPECT_EQ(TIniLoadState::Missing, TIniFile(m_Dir.File("none.ini")).LoadState());
}

}  // namespace
