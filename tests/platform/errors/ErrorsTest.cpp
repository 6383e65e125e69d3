// Texts quote an exception's class name, so each class must answer with its own, also when
// caught through a base class.

#include "platform/errors/Errors.h"

#include <gtest/gtest.h>

#include <functional>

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

TEST(Errors, DatabaseErrorKeepsCodeAndState) {
  try {
    throw EDatabaseError("deadlock", 1205, "40001");
  } catch (const Exception& e) {
    const auto& db = dynamic_cast<const EDatabaseError&>(e);
    EXPECT_EQ("deadlock", db.Message());
    EXPECT_STREQ("deadlock", db.what());
    EXPECT_EQ(1205, db.NativeCode());
    EXPECT_EQ("40001", db.SqlState());
  }
}

TEST(Errors, StringListErrorIsAListError) { EXPECT_THROW(throw EStringListError("x"), EListError); }

}  // namespace
