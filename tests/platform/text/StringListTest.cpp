// The string list: line ends, name=value lines, files.

#include "platform/text/StringList.h"

#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> Lines(const TStringList& sl) { return {sl.begin(), sl.end()}; }

TEST(StringList, ReadsEveryKindOfLineEnd) {
  using V = std::vector<std::string>;
  struct {
    const char* sText;
    V lines;
  } cases[] = {
      {"a\r\nb\r\n", V{"a", "b"}},
      {"a\nb\n", V{"a", "b"}},
      {"a\rb\r", V{"a", "b"}},
      {"a\r\nb", V{"a", "b"}},
      {"a\n\nb", V{"a", "", "b"}},
      {"a\r\rb", V{"a", "", "b"}},
      {"a\n\r\nb", V{"a", "", "b"}},
      {"", V{}},
      {"\r\n", V{""}},
      {"last", V{"last"}},
  };
  for (const auto& c : cases) {
    TStringList sl;
    sl.SetText(c.sText);
    EXPECT_EQ(c.lines, Lines(sl)) << testing::PrintToString(std::string(c.sText));
  }
}

TEST(StringList, TextEndsEveryLineWithCrLf) {
  TStringList sl;
  sl.Add("a");
  sl.Add("");
  sl.Add("b");
  EXPECT_EQ("a\r\n\r\nb\r\n", sl.Text());
  EXPECT_EQ("a;;b", sl.CommaText(';'));
}

TEST(StringList, NamesAndValuesWithoutCase) {
  TStringList sl;
  sl.SetText("Host=alpha\nport=1=2\nnovalue\n");
  EXPECT_EQ("alpha", sl.Values("HOST"));
  EXPECT_EQ("1=2", sl.Values("port"));
  EXPECT_EQ("", sl.Values("novalue"));
  EXPECT_EQ(-1, sl.IndexOfName("novalue"));
  EXPECT_EQ("Host", sl.Names(0));
  EXPECT_EQ("", sl.Names(2));
  sl.SetValue("host", "beta");
  EXPECT_EQ("host=beta", sl[0]);
  sl.SetValue("new", "1");
  EXPECT_EQ("new=1", sl[3]);
  sl.SetValue("port", "");
  EXPECT_EQ(3, sl.Count());
  EXPECT_EQ(-1, sl.IndexOfName("port"));
  EXPECT_EQ(1, sl.IndexOf("NOVALUE"));
  sl.CaseSensitive = true;
  EXPECT_EQ(-1, sl.IndexOf("NOVALUE"));
  EXPECT_EQ("", sl.Values("HOST"));
}

TEST(StringList, IndexChecksAndObjects) {
  TStringList sl;
  int iObject = 5;
  sl.AddObject("x", &iObject);
  sl.Insert(0, "w");
  EXPECT_EQ(&iObject, sl.Objects(1));
  EXPECT_EQ(nullptr, sl.Objects(0));
  EXPECT_THROW(sl[2], EStringListError);
  EXPECT_THROW(sl.Delete(-1), EStringListError);
  EXPECT_THROW(sl.Insert(3, "z"), EStringListError);
  sl.Delete(0);
  EXPECT_EQ("x", sl[0]);
  sl.Clear();
  EXPECT_EQ(0, sl.Count());
}

TEST(StringList, FilesKeepWindows1252AndCrLf) {
  const CTempDir dir;
  const std::string sFile = dir.File("list.txt");
  TStringList sl;
  sl.Add(Cp1252("Grüße"));
  sl.Add("zwei");
  sl.SaveToFile(sFile);
  std::ifstream in(sFile, std::ios::binary);
  const std::string sRaw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(
      "Gr\xFC\xDF"
      "e\r\nzwei\r\n",
      sRaw);
  TStringList back;
  back.LoadFromFile(sFile);
  EXPECT_EQ(Lines(sl), Lines(back));
  EXPECT_THROW(back.LoadFromFile(dir.File("missing.txt")), EInOutError);
  EXPECT_THROW(back.SaveToFile(dir.File("no/such/dir.txt")), EInOutError);
}

}  // namespace
