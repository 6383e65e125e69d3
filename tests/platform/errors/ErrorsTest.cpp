// Texts quote an exception's class name, so each class must answer with its own, also when
// caught through a base class. What a database error keeps for the callers that classify it
// (native code, SQLSTATE) is shown where they classify it: tests/db/QueryLayerTest.cpp and the
// client tests of tests/platform/sqlclient.

#include "platform/errors/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/text/StringList.h"

namespace {

struct TClassCase {
  const char* sExpected;
  std::function<void()> fnThrow;
};

TEST(Errors, ClassNameThroughTheBaseClass) {
  const TClassCase cases[] = {
      {"Exception", [] { throw Exception("m"); }},
      {"EAbort", [] { Abort(); }},
      {"EConvertError", [] { throw EConvertError("m"); }},
      {"EInOutError", [] { throw EInOutError("m"); }},
      {"EOSError", [] { throw EOSError("m"); }},
      {"EListError", [] { throw EListError("m"); }},
      {"EStringListError", [] { throw EStringListError("m"); }},
      {"EVariantError", [] { throw EVariantError("m"); }},
      {"EInvalidOperation", [] { throw EInvalidOperation("m"); }},
      {"EDatasetError", [] { throw EDatasetError("m"); }},
      {"EDatabaseError", [] { throw EDatabaseError("m", 1205, "40001"); }},
  };
  for (const auto& c : cases) {
    try {
      c.fnThrow();
      ADD_FAILURE() << c.sExpected << " not thrown";
    } catch (const Exception& e) {
      EXPECT_STREQ(c.sExpected, e.ClassName());
    }
  }
}

// A handler may catch a family (EListError) or anything (std::exception, as the log writer
// does): a list asked for an index it lacks is caught as a list error, still names its own
// class, and its what() is the message that the texts quote.
TEST(Errors, AListIndexErrorIsCaughtAsAListErrorWithItsOwnName) {
  TStringList sl;
  sl.Add("a");
  try {
    (void)sl[1];
    ADD_FAILURE() << "no error for an index beyond the list";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.ClassName(), "EStringListError");
    EXPECT_NE(e.Message().find("(1)"), std::string::npos) << e.Message();
    const std::exception& any = e;
    EXPECT_EQ(any.what(), e.Message());
  }
}

}  // namespace
