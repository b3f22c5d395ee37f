// Parameter fields through the C interface: their records, the encoding of
// values, the refusal of dates and times outside the calendar, and the
// value lists.
#include <cstring>

#include "shop_job.h"

using namespace engine_test;

namespace {

// Exercises the parameter functions of the C interface with value records put together by small
// builders. One group of tests encodes a value into the bytes of a field record and decodes it
// again, or expects the encoding to be refused. The other works on an open job from ShopJob: it
// reads field records, changes them or their value lists, and runs the report to see the effect in
// the title and rows. Conversions take no job, so their errors are read from job 0.
RpeValueInfo Value(int16_t type) {
  RpeValueInfo value{};
  value.structSize = sizeof value;
  value.valueType = type;
  return value;
}

// Nothing is checked here, so impossible dates can be built for the refusal tests. The members for
// time, number and text stay zero.
RpeValueInfo DateValue(int y, int m, int d) {
  RpeValueInfo value = Value(RPE_PF_DATE);
  value.year = int16_t(y), value.month = int16_t(m), value.day = int16_t(d);
  return value;
}

RpeValueInfo DateTimeValue(int y, int mo, int d, int h, int mi, int s) {
  RpeValueInfo value = DateValue(y, mo, d);
  // DateValue has marked the record as a date, so the type must be replaced after that call.
  value.valueType = RPE_PF_DATETIME;
  value.hour = int16_t(h), value.minute = int16_t(mi), value.second = int16_t(s);
  return value;
}

RpeValueInfo TimeValue(int h, int m, int s) {
  RpeValueInfo value = Value(RPE_PF_TIME);
  value.hour = int16_t(h), value.minute = int16_t(m), value.second = int16_t(s);
  return value;
}

// Through the field record's bytes and back.
std::optional<RpeValueInfo> RoundTrip(const RpeValueInfo& in) {
  unsigned char bytes[RPE_PF_VALUE_BYTES];
  // Starts at -1 so that the comparison below rests on what the call writes.
  int16_t type = -1;
  // A refused encoding is a normal result here: the caller gets nullopt and can still read the
  // message from job 0. A failure to decode what was just encoded is reported as a test failure
  // instead.
  if (!RPE(RpeConvertVInfoToPFInfo)(&in, &type, bytes)) return std::nullopt;
  EXPECT_EQ(type, in.valueType);
  RpeValueInfo out{};
  EXPECT_TRUE(RPE(RpeConvertPFInfoToVInfo)(bytes, type, &out)) << JobError(0).second;
  return out;
}

TEST(ParameterValues, EveryTypeSurvivesTheFieldRecord) {
  RpeValueInfo number = Value(RPE_PF_NUMBER);
  number.number = -2500.125;
  RpeValueInfo currency = Value(RPE_PF_CURRENCY);
  // 19.99 has no exact binary form, unlike -2500.125, yet the same double must come back, since
  // the numbers are compared with EXPECT_EQ.
  currency.number = 19.99;
  RpeValueInfo boolean = Value(RPE_PF_BOOLEAN);
  boolean.boolean = 1;
  RpeValueInfo string = Value(RPE_PF_STRING);
  std::strcpy(string.text, "Zoë & \"Söhne\"");
  for (const RpeValueInfo& in : {number, currency, boolean, string, DateValue(1998, 7, 15), DateValue(2024, 2, 29),
                                 DateTimeValue(1998, 7, 15, 23, 59, 59), TimeValue(0, 0, 0), TimeValue(10, 30, 5)}) {
    SCOPED_TRACE(in.valueType);
    const auto out = RoundTrip(in);
    ASSERT_TRUE(out) << JobError(0).second;
    // Every member is compared for every type. Those a type does not use are zero on both sides,
    // because both records start zeroed.
    EXPECT_EQ(out->number, in.number);
    EXPECT_EQ(out->boolean, in.boolean);
    EXPECT_STREQ(out->text, in.text);
    EXPECT_EQ(std::tie(out->year, out->month, out->day, out->hour, out->minute, out->second),
              std::tie(in.year, in.month, in.day, in.hour, in.minute, in.second));
  }
}

TEST(ParameterValues, TheEmptyDateIsYearMinus4713) {
  // 1 January of year -4713 passes both as a date and as a date-time, although the next test
  // expects year -5 to be refused.
  for (const RpeValueInfo& in : {DateValue(-4713, 1, 1), DateTimeValue(-4713, 1, 1, 0, 0, 0)}) {
    const auto out = RoundTrip(in);
    ASSERT_TRUE(out) << JobError(0).second;
    EXPECT_EQ(std::tie(out->year, out->month, out->day), std::tie(in.year, in.month, in.day));
  }
}

TEST(ParameterValues, DatesAndTimesOutsideTheCalendarAreRefused) {
  struct Case {
    RpeValueInfo value;
    const char* message;
  };
  // Each case breaks one rule: a month or day out of range, 29 February in the common year 2023,
  // year 0, or a time part past its limit. Year -4713 does not excuse month 13 and day 40. The
  // messages show the numbers as given, even a second of -1.
  for (const Case& c : {Case{DateValue(1998, 13, 1), "Date 1998-13-01 is not in the calendar"},
                        Case{DateValue(0, 1, 1), "Date 0-01-01 is not in the calendar"},
                        Case{DateValue(-5, 1, 1), "Date -5-01-01 is not in the calendar"},
                        Case{DateTimeValue(-4713, 13, 40, 0, 0, 0), "Date -4713-13-40 is not in the calendar"},
                        Case{DateValue(1998, 7, 40), "Date 1998-07-40 is not in the calendar"},
                        Case{DateValue(2023, 2, 29), "Date 2023-02-29 is not in the calendar"},
                        Case{DateTimeValue(1998, 7, 15, 25, 0, 0), "Time 25:00:00 is not a time of day"},
                        Case{TimeValue(10, 60, 0), "Time 10:60:00 is not a time of day"},
                        Case{TimeValue(10, 0, -1), "Time 10:00:-1 is not a time of day"}}) {
    SCOPED_TRACE(c.message);
    EXPECT_FALSE(RoundTrip(c.value));
    EXPECT_EQ(JobError(0), std::make_pair(int(RPE_ERR_BAD_PARAMETER), std::string(c.message)));
  }
  RpeValueInfo unterminated = Value(RPE_PF_STRING);
  // Fills the text to its last byte, leaving no terminating zero. Such a record must be refused.
  std::memset(unterminated.text, 'x', sizeof unterminated.text);
  EXPECT_FALSE(RoundTrip(unterminated));
  RpeValueInfo unknown = Value(9);
  EXPECT_FALSE(RoundTrip(unknown));
}

class ParameterFields : public ShopJob {
 protected:
  // Gives a fresh copy of the job's record. Changing the copy does nothing to the job until it is
  // handed to RpeSetNthParameterField, which is why the tests call this again to see what the job
  // holds.
  RpeParameterFieldInfo field(int16_t n) {
    RpeParameterFieldInfo info{};
    info.structSize = sizeof info;
    EXPECT_TRUE(RPE(RpeGetNthParameterField)(job_, n, &info)) << JobError(job_).second;
    return info;
  }
};

TEST_F(ParameterFields, RecordsCarryNamePromptTypeAndDefault) {
  ASSERT_EQ(RPE(RpeGetNParameterFields)(job_), 2);
  const RpeParameterFieldInfo since = field(0);
  EXPECT_STREQ(since.name, "Since");
  EXPECT_STREQ(since.prompt, "Orders since");
  EXPECT_STREQ(since.reportName, "");
  EXPECT_EQ(since.valueType, RPE_PF_DATE);
  EXPECT_TRUE(since.defaultValueSet);
  EXPECT_FALSE(since.currentValueSet);
  RpeValueInfo value{};
  // The default is kept in the encoded form, so it has to be converted before its year, month and
  // day can be read.
  ASSERT_TRUE(RPE(RpeConvertPFInfoToVInfo)(since.defaultValue, since.valueType, &value));
  EXPECT_EQ(std::tie(value.year, value.month, value.day), std::make_tuple(int16_t(2024), int16_t(1), int16_t(1)));
  RpeParameterFieldInfo beyond{};
  // Indexes count from 0, so with two fields 2 is the first one out of range.
  EXPECT_FALSE(RPE(RpeGetNthParameterField)(job_, 2, &beyond));
  EXPECT_EQ(JobError(job_).first, RPE_ERR_BAD_ARGUMENT);
}

TEST_F(ParameterFields, CurrentValueReachesTheFormulaAndTheTitle) {
  // The record is read, changed and written back as a whole, so name, type and default return as
  // the job gave them.
  RpeParameterFieldInfo since = field(0);
  const RpeValueInfo march = DateValue(2024, 3, 1);
  int16_t type = 0;
  ASSERT_TRUE(RPE(RpeConvertVInfoToPFInfo)(&march, &type, since.currentValue));
  // The encoded bytes and this mark go together; the default applies to a field whose current
  // value is not set.
  since.currentValueSet = 1;
  ASSERT_TRUE(RPE(RpeSetNthParameterField)(job_, 0, &since)) << JobError(job_).second;
  EXPECT_TRUE(field(0).currentValueSet);

  const QString html = run();
  EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Orders from 2024-03-01</TITLE>")));
  const auto rows = HtmlRows(html, 0);
  // From 1 March on two orders remain, the first of them 12.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0], QStringLiteral("12"));
}

TEST_F(ParameterFields, FieldRecordWithADateOutsideTheCalendarIsRefused) {
  RpeParameterFieldInfo since = field(0);
  const RpeValueInfo date = DateValue(2024, 3, 1);
  int16_t type = 0;
  // The converter itself refuses month 13, so a valid date is encoded first and its month
  // overwritten in the bytes afterwards. That way the bad date reaches the check in
  // RpeSetNthParameterField.
  ASSERT_TRUE(RPE(RpeConvertVInfoToPFInfo)(&date, &type, since.currentValue));
  const int16_t month = 13;
  std::memcpy(since.currentValue + 2, &month, sizeof month);  // the month of the engine's encoding
  since.currentValueSet = 1;
  EXPECT_FALSE(RPE(RpeSetNthParameterField)(job_, 0, &since));
  EXPECT_EQ(JobError(job_), std::make_pair(int(RPE_ERR_BAD_PARAMETER), std::string("Date 2024-13-01 is not in the calendar")));
  EXPECT_FALSE(field(0).currentValueSet) << "the field is left as it was";

  // A record read from index 1 does not fit index 0 and is refused there.
  RpeParameterFieldInfo other = field(1);
  EXPECT_FALSE(RPE(RpeSetNthParameterField)(job_, 0, &other)) << "the record of another field";
}

TEST_F(ParameterFields, ListsOfValuesAndThePromptSwitch) {
  EXPECT_EQ(RPE(RpeGetNParameterDefaultValues)(job_, "Since", ""), 0);
  const RpeValueInfo may = DateValue(2024, 5, 1);
  ASSERT_TRUE(RPE(RpeAddParameterDefaultValue)(job_, "Since", "", &may));
  EXPECT_EQ(RPE(RpeGetNParameterDefaultValues)(job_, "Since", ""), 1);
  RpeValueInfo read{};
  ASSERT_TRUE(RPE(RpeGetNthParameterDefaultValue)(job_, "Since", "", 0, &read));
  EXPECT_EQ(read.month, 5);
  ASSERT_TRUE(RPE(RpeDeleteNthParameterDefaultValue)(job_, "Since", "", 0));
  EXPECT_EQ(RPE(RpeGetNParameterDefaultValues)(job_, "Since", ""), 0);
  // Since is a date field, so a time is not accepted into its list.
  const RpeValueInfo wrongType = TimeValue(1, 2, 3);
  EXPECT_FALSE(RPE(RpeAddParameterDefaultValue)(job_, "Since", "", &wrongType));
  // An unknown field gives -1, which keeps it apart from a known field with an empty list, which
  // gives 0.
  EXPECT_EQ(RPE(RpeGetNParameterDefaultValues)(job_, "Nobody", ""), -1);

  // Without a current value of its own a field runs with the first of its current values.
  ASSERT_TRUE(RPE(RpeAddParameterCurrentValue)(job_, "Since", "", &may));
  EXPECT_EQ(RPE(RpeGetNParameterCurrentValues)(job_, "Since", ""), 1);
  EXPECT_TRUE(run().contains(QStringLiteral("<TITLE>Orders from 2024-05-01</TITLE>")));
  // With the list emptied the field falls back to its default, 2024-01-01, as the next run's title
  // shows.
  ASSERT_TRUE(RPE(RpeClearParameterCurrentValuesAndRanges)(job_, "Since", ""));
  EXPECT_TRUE(run().contains(QStringLiteral("<TITLE>Orders from 2024-01-01</TITLE>")));

  // The switch is on before anything sets it.
  EXPECT_TRUE(RPE(RpeGetAllowPromptDialog)(job_));
  ASSERT_TRUE(RPE(RpeSetAllowPromptDialog)(job_, 0));
  EXPECT_FALSE(RPE(RpeGetAllowPromptDialog)(job_));
}

}  // namespace
