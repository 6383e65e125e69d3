// Values of fields and variants: text forms, conversions, and what does not fit.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dataset/FieldValue.h"
#include "platform/dataset/MemTable.h"
#include "platform/errors/Errors.h"
#include "platform/text/FormatSettings.h"
#include "platform/text/Text.h"

namespace {

const TDateTime SAMPLE_DATE = 45688;                              // 31.01.2025
// 7 * 3600 + 5 * 60 + 3 = 25503 seconds, divided by 86400 to give the time as a fraction of a day.
const TDateTime SAMPLE_TIME = (7 * 3600 + 5 * 60 + 3) / 86400.0;  // 07:05:03

// A one-field table, open and in insert state, for setting and reading one value.
struct TOneField {
  // A one-field table, open and in insert state after Append, so setters are accepted. In browse
  // state they would throw.
  TMemTable table;
  TField* pField;
  explicit TOneField(TFieldType eType, int iSize = 0) {
    pField = &table.AddField("F", eType, iSize);
    table.Open();
    table.Append();
  }
};

struct TTextCase {
  TFieldType eType;
  TVariant vValue;
  std::string sText;
};

class CFieldTextTest : public ::testing::TestWithParam<TTextCase> {};

// The value is set, posted, then read as text twice: through the field and through FieldValueText.
// Both must give the same text.
TEST_P(CFieldTextTest, ValueReadsBackInItsTextForm) {
  const TTextCase& c = GetParam();
  TOneField one(c.eType, 20);
  one.pField->SetValue(c.vValue);
  one.table.Post();
  EXPECT_EQ(one.pField->AsString(), c.sText) << FieldTypeName(c.eType);
  EXPECT_EQ(FieldValueText(c.eType, one.pField->Value()), c.sText);
}

// The cases show these rules. A float 17.0 reads "17". A date field drops the time, and a
// date-time without a time shows only the date. A blob reads as its raw bytes, and null reads "".
// 9007199254740993 is 2^53 + 1, which no double can hold, so the large integer must not pass
// through a float.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, CFieldTextTest,
    ::testing::Values(
        TTextCase{ftString, TVariant(Cp1252("Grüße")), Cp1252("Grüße")},
        TTextCase{ftWideString, TVariant("abc"), "abc"}, TTextCase{ftFixedChar, TVariant("X"), "X"},
        TTextCase{ftMemo, TVariant("a\r\nb"), "a\r\nb"}, TTextCase{ftString, TVariant(), ""},
        TTextCase{ftInteger, TVariant(42), "42"}, TTextCase{ftSmallint, TVariant(-5), "-5"},
        TTextCase{ftWord, TVariant(65535), "65535"}, TTextCase{ftAutoInc, TVariant(7), "7"},
        TTextCase{ftLargeint, TVariant(int64_t(9007199254740993)), "9007199254740993"},
        TTextCase{ftInteger, TVariant(), ""}, TTextCase{ftFloat, TVariant(1.5), "1.5"},
        TTextCase{ftFloat, TVariant(17.0), "17"}, TTextCase{ftCurrency, TVariant(2.25), "2.25"},
        TTextCase{ftBCD, TVariant(0.1), "0.1"}, TTextCase{ftFMTBcd, TVariant(-12.5), "-12.5"},
        TTextCase{ftBoolean, TVariant(true), "True"},
        TTextCase{ftBoolean, TVariant(false), "False"},
        TTextCase{ftDate, TVariant::FromDateTime(SAMPLE_DATE), "31.01.2025"},
        TTextCase{ftDate, TVariant::FromDateTime(SAMPLE_DATE + SAMPLE_TIME), "31.01.2025"},
        TTextCase{ftTime, TVariant::FromDateTime(SAMPLE_TIME), "07:05:03"},
        TTextCase{ftDateTime, TVariant::FromDateTime(SAMPLE_DATE + SAMPLE_TIME),
                  "31.01.2025 07:05:03"},
        TTextCase{ftDateTime, TVariant::FromDateTime(SAMPLE_DATE), "31.01.2025"},
        TTextCase{ftTimeStamp, TVariant::FromDateTime(SAMPLE_DATE + SAMPLE_TIME),
                  "31.01.2025 07:05:03"},
        TTextCase{ftBlob, TVariant(TBytes{'a', 'b', 0xE4}), "ab\xE4"},
        TTextCase{ftVarBytes, TVariant(TBytes{}), ""},
        TTextCase{ftGuid, TVariant("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"),
                  "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"},
        TTextCase{ftVariant, TVariant(3.25), "3.25"},
        TTextCase{ftVariant, TVariant(true), "True"}));

struct TSetTextCase {
  TFieldType eType;
  std::string sText;
  TVariant vExpected;  // ignored when bThrows
  // bThrows selects whether the text must be rejected with EConvertError or stored as vExpected.
  bool bThrows;
};

class CFieldSetAsStringTest : public ::testing::TestWithParam<TSetTextCase> {};

TEST_P(CFieldSetAsStringTest, TextIsConvertedToTheFieldsType) {
  const TSetTextCase& c = GetParam();
  TOneField one(c.eType, 20);
  if (c.bThrows) {
    EXPECT_THROW(one.pField->SetAsString(c.sText), EConvertError) << c.sText;
    // The field starts null after Append, so still being null shows that the failed set changed
    // nothing.
    EXPECT_TRUE(one.pField->IsNull()) << "a rejected text leaves the value as it was";
  } else {
    one.pField->SetAsString(c.sText);
    EXPECT_EQ(one.pField->Value(), c.vExpected) << FieldTypeName(c.eType) << " '" << c.sText << "'";
  }
}

// Integer text is trimmed (" -7 " gives -7), and empty text gives null. "2147483648" is one past
// INT32_MAX, and 40000 is beyond smallint. Booleans accept "t" and any case, but not "ja".
// 31.02.2025 does not exist, and 25:00 is no time.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, CFieldSetAsStringTest,
    ::testing::Values(
        TSetTextCase{ftString, "x y", TVariant("x y"), false},
        TSetTextCase{ftString, "", TVariant(""), false},
        TSetTextCase{ftInteger, "42", TVariant(42), false},
        TSetTextCase{ftInteger, " -7 ", TVariant(-7), false},
        TSetTextCase{ftInteger, "", TVariant(), false}, TSetTextCase{ftInteger, "abc", {}, true},
        TSetTextCase{ftInteger, "1.5", {}, true}, TSetTextCase{ftInteger, "2147483648", {}, true},
        TSetTextCase{ftSmallint, "32767", TVariant(32767), false},
        TSetTextCase{ftSmallint, "40000", {}, true}, TSetTextCase{ftWord, "-1", {}, true},
        TSetTextCase{ftLargeint, "9007199254740993", TVariant(int64_t(9007199254740993)), false},
        TSetTextCase{ftFloat, "1.5", TVariant(1.5), false}, TSetTextCase{ftFloat, "x", {}, true},
        TSetTextCase{ftCurrency, "-0.25", TVariant(-0.25), false},
        TSetTextCase{ftBoolean, "True", TVariant(true), false},
        TSetTextCase{ftBoolean, "FALSE", TVariant(false), false},
        TSetTextCase{ftBoolean, "t", TVariant(true), false},
        TSetTextCase{ftBoolean, "ja", {}, true},
        TSetTextCase{ftDate, "31.01.2025", TVariant::FromDateTime(SAMPLE_DATE), false},
        TSetTextCase{ftDate, "31.02.2025", {}, true},
        TSetTextCase{ftTime, "07:05:03", TVariant::FromDateTime(SAMPLE_TIME), false},
        TSetTextCase{ftTime, "25:00", {}, true},
        TSetTextCase{ftDateTime, "31.01.2025 07:05:03",
                     TVariant::FromDateTime(SAMPLE_DATE + SAMPLE_TIME), false},
        TSetTextCase{ftDateTime, "gestern", {}, true},
        TSetTextCase{ftBlob, "ab", TVariant(TBytes{'a', 'b'}), false},
        TSetTextCase{ftGuid, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
                     TVariant("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"), false},
        TSetTextCase{ftGuid, "keine GUID", {}, true}));

TEST(FieldValues, DecimalSeparatorOfTheFormatSettingsIsUsedBothWays) {
  // FormatSettings is process-wide, so the comma applies to parsing, to field text and to a bare
  // TVariant alike.
  FormatSettings().DecimalSeparator = ',';
  TOneField one(ftFloat);
  one.pField->SetAsString("2,5");
  EXPECT_EQ(one.pField->AsFloat(), 2.5);
  EXPECT_EQ(one.pField->AsString(), "2,5");
  EXPECT_EQ(TVariant(0.75).AsString(), "0,75");
}

TEST(FieldValues, SettersConvertOtherKindsToTheFieldsType) {
  struct TCase {
    TFieldType eType;
    std::function<void(TField&)> fnSet;
    TVariant vExpected;
  };
  // A float set into an integer field rounds halves to even: 2.5 gives 2 and 3.5 gives 4. Date and
  // time fields keep only their part of a date-time, and a float set into a date-time counts days.
  const TCase aCases[] = {
      {ftInteger, [](TField& f) { f.SetAsFloat(2.5); }, TVariant(2)},  // halves to even
      {ftInteger, [](TField& f) { f.SetAsFloat(3.5); }, TVariant(4)},
      {ftFloat, [](TField& f) { f.SetAsInteger(3); }, TVariant(3.0)},
      {ftString, [](TField& f) { f.SetAsFloat(1.25); }, TVariant("1.25")},
      {ftString, [](TField& f) { f.SetAsBoolean(true); }, TVariant("True")},
      {ftString, [](TField& f) { f.SetAsDateTime(SAMPLE_DATE + SAMPLE_TIME); },
       TVariant("31.01.2025 07:05:03")},
      {ftBoolean, [](TField& f) { f.SetAsInteger(0); }, TVariant(false)},
      {ftDate, [](TField& f) { f.SetAsDateTime(SAMPLE_DATE + SAMPLE_TIME); },
       TVariant::FromDateTime(SAMPLE_DATE)},
      {ftTime, [](TField& f) { f.SetAsDateTime(SAMPLE_DATE + SAMPLE_TIME); },
       TVariant::FromDateTime(SAMPLE_TIME)},
      {ftDateTime, [](TField& f) { f.SetAsFloat(SAMPLE_DATE); },
       TVariant::FromDateTime(SAMPLE_DATE)},
      {ftLargeint, [](TField& f) { f.SetAsLargeInt(int64_t(1) << 40); },
       TVariant(int64_t(1) << 40)},
      {ftBlob,
       [](TField& f) {
         f.SetAsBytes({1, 2});
       },
       TVariant(TBytes{1, 2})},
      {ftVariant, [](TField& f) { f.SetAsInteger(9); }, TVariant(9)},
  };
  for (const TCase& c : aCases) {
    // A fresh table for each case, so every setter starts from a null field in insert state.
    TOneField one(c.eType);
    c.fnSet(*one.pField);
    EXPECT_EQ(one.pField->Value(), c.vExpected) << FieldTypeName(c.eType);
  }
  TOneField small(ftSmallint);
  // 70000 is beyond smallint. An integer field refuses bytes and date-times outright.
  EXPECT_THROW(small.pField->SetAsInteger(70000), EConvertError);
  TOneField number(ftInteger);
  EXPECT_THROW(number.pField->SetAsBytes({1}), EConvertError);
  EXPECT_THROW(number.pField->SetAsDateTime(SAMPLE_DATE), EConvertError);
}

TEST(FieldValues, TypedReadsOfOtherKinds) {
  TOneField text(ftString, 20);
  // A text field converts on read: "12" reads as integer and float, "Yes" as true but not as an
  // integer, and a date text as its date value.
  text.pField->SetAsString("12");
  EXPECT_EQ(text.pField->AsInteger(), 12);
  EXPECT_EQ(text.pField->AsFloat(), 12.0);
  text.pField->SetAsString("Yes");
  EXPECT_TRUE(text.pField->AsBoolean());
  EXPECT_THROW(text.pField->AsInteger(), EConvertError);
  text.pField->SetAsString("31.01.2025");
  EXPECT_EQ(text.pField->AsDateTime(), SAMPLE_DATE);

  TOneField number(ftFloat);
  number.pField->SetAsFloat(2.5);
  // A float read as integer also rounds halves to even, and AsBytes gives the bytes of its text
  // form "2.5".
  EXPECT_EQ(number.pField->AsInteger(), 2);
  EXPECT_TRUE(number.pField->AsBoolean());
  EXPECT_EQ(number.pField->AsBytes(), (TBytes{'2', '.', '5'}));

  TOneField big(ftLargeint);
  big.pField->SetAsLargeInt(int64_t(1) << 40);
  // 1 << 40 does not fit AsInteger, but AsLargeInt reads it whole.
  EXPECT_THROW(big.pField->AsInteger(), EConvertError);
  EXPECT_EQ(big.pField->AsLargeInt(), int64_t(1) << 40);

  TOneField blob(ftBlob);
  blob.pField->SetAsBytes({1});
  EXPECT_THROW(blob.pField->AsFloat(), EConvertError);

  TOneField empty(ftInteger);
  // A null field reads as 0 and as empty text rather than throwing.
  EXPECT_TRUE(empty.pField->IsNull());
  EXPECT_EQ(empty.pField->AsInteger(), 0);
  EXPECT_EQ(empty.pField->AsString(), "");
}

TEST(FieldValues, ReadOnlyFieldRefusesValues) {
  TOneField one(ftInteger);
  // ReadOnly refuses values even in insert state, with EDatasetError, and the field stays null.
  one.pField->ReadOnly = true;
  EXPECT_THROW(one.pField->SetAsInteger(1), EDatasetError);
  EXPECT_TRUE(one.pField->IsNull());
}

TEST(VariantConversions, TableOfKinds) {
  struct TCase {
    TVariant v;
    std::string sText;
    double dFloat;
    int64_t iInt;
    bool bBool;
  };
  // Each variant is read four ways. -2.5 gives -2 and "1.5" gives 2, both following round half to
  // even, and half a day shows as 12:00:00.
  const TCase aCases[] = {
      {TVariant(), "", 0, 0, false},
      {TVariant(true), "True", 1, 1, true},
      {TVariant(false), "False", 0, 0, false},
      {TVariant(-3), "-3", -3, -3, true},
      {TVariant(2.5), "2.5", 2.5, 2, true},
      {TVariant(-2.5), "-2.5", -2.5, -2, true},
      {TVariant("17"), "17", 17, 17, true},
      {TVariant("0"), "0", 0, 0, false},
      {TVariant("1.5"), "1.5", 1.5, 2, true},
      {TVariant::FromDateTime(SAMPLE_DATE + 0.5), "31.01.2025 12:00:00", SAMPLE_DATE + 0.5, 45688,
       true},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.sText);
    EXPECT_EQ(c.v.AsString(), c.sText);
    EXPECT_EQ(c.v.AsFloat(), c.dFloat);
    EXPECT_EQ(c.v.AsInt64(), c.iInt);
    EXPECT_EQ(c.v.AsBoolean(), c.bBool);
  }
  // Boolean text is trimmed and compared regardless of case.
  EXPECT_TRUE(TVariant(" true ").AsBoolean());
  EXPECT_FALSE(TVariant("FALSE").AsBoolean());
  EXPECT_EQ(TVariant("31.01.2025").AsDateTime(), SAMPLE_DATE);
  EXPECT_EQ(TVariant("ab").AsBytes(), (TBytes{'a', 'b'}));
  EXPECT_EQ(TVariant(TBytes{'a', 'b'}).AsString(), "ab");
}

TEST(VariantConversions, WhatCannotBeConvertedRaisesEVariantError) {
  // Variant conversions fail with EVariantError, while the field setters above raise
  // EConvertError.
  EXPECT_THROW(TVariant("abc").AsInt64(), EVariantError);
  EXPECT_THROW(TVariant("abc").AsFloat(), EVariantError);
  EXPECT_THROW(TVariant("vielleicht").AsBoolean(), EVariantError);
  EXPECT_THROW(TVariant("kein Datum").AsDateTime(), EVariantError);
  EXPECT_THROW(TVariant(TBytes{1}).AsFloat(), EVariantError);
  EXPECT_THROW(TVariant(1.5).AsBytes(), EVariantError);
  // 1e300 is beyond int64, and 1 << 40 is beyond the 32-bit AsInteger.
  EXPECT_THROW(TVariant(1e300).AsInt64(), EVariantError);
  EXPECT_THROW(TVariant(int64_t(1) << 40).AsInteger(), EVariantError);
  try {
    TVariant("abc").AsInt64();
  } catch (const EVariantError& e) {
    // The message names both the source kind and the target kind.
    EXPECT_EQ(e.Message(),
              "Variante des Typs (String) konnte nicht in Typ (Int64) konvertiert werden");
  }
}

TEST(FieldTypes, NamesAndStorageKinds) {
  // FieldTypeName returns the enum's own name, and any unknown value gives "ftUnknown".
  EXPECT_STREQ(FieldTypeName(ftString), "ftString");
  EXPECT_STREQ(FieldTypeName(ftFMTBcd), "ftFMTBcd");
  EXPECT_STREQ(FieldTypeName(ftOraInterval), "ftOraInterval");
  EXPECT_STREQ(FieldTypeName(static_cast<TFieldType>(999)), "ftUnknown");
  // FieldStorageKind maps each field type to the variant kind it is stored as. ftVariant reports
  // Kind::Null.
  EXPECT_EQ(FieldStorageKind(ftWideMemo), TVariant::Kind::String);
  EXPECT_EQ(FieldStorageKind(ftAutoInc), TVariant::Kind::Int);
  EXPECT_EQ(FieldStorageKind(ftBCD), TVariant::Kind::Float);
  EXPECT_EQ(FieldStorageKind(ftOraTimeStamp), TVariant::Kind::DateTime);
  EXPECT_EQ(FieldStorageKind(ftOraBlob), TVariant::Kind::Bytes);
  EXPECT_EQ(FieldStorageKind(ftVariant), TVariant::Kind::Null);
}

}  // namespace
