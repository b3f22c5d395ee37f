// A fake print engine: every entry point of engine/rpe.h, each call written
// as one line (name and arguments, line breaks as \r and \n) to the file
// named by FAKE_RPE_LOG, behaviour taken from the environment at each call:
//   FAKE_RPE_FAIL        "Name:code:text": the entry point Name fails, leaving
//                        that code and text (code 0 included)
//   FAKE_RPE_PARAMS      parameter fields, ";"-separated, each
//                        "name|type|default|current|reportName|prompt"; type
//                        is RPE_PF_*, a value in the fake's coding (below),
//                        empty = not set
//   FAKE_RPE_FORMULA     the report's stored selection formula
//   FAKE_RPE_TABLES      number of tables (default 1)
//   FAKE_RPE_SUBREPORTS  number of subreports, all in section 1 (default 0)
//   FAKE_RPE_COPIES      copies in the stored print options (default 1)
//   FAKE_RPE_WINDOW      window id of the job's preview window (default 0)
//   FAKE_RPE_ALLOW_PROMPT  "0": the prompting dialog is already forbidden
//   FAKE_RPE_EVENT_ON_CLOSE  "1": closing a job reports a close-window event
// Value coding: numbers as the shortest decimal, Booleans 1/0, dates
// "y m d", date-times "y m d h m s", times "h m s", strings as they are.
// Compile definitions: FAKE_FILE_VERSION (the version block's FileVersion),
// FAKE_VERSION_BLOCK_WITHOUT_FILE_VERSION, FAKE_NO_VERSION_BLOCK,
// FAKE_NO_OPEN_ENGINE, FAKE_OPEN_FAILS, FAKE_NEEDS_MISSING_LIBRARY, FAKE_MAJOR.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "rpe.h"
#include "platform/version_block.h"

#if defined(FAKE_VERSION_BLOCK_WITHOUT_FILE_VERSION)
// This variant has a version block without a FileVersion entry; FAKE_NO_VERSION_BLOCK leaves out
// the block itself.
PLATFORM_VERSION_BLOCK(PLATFORM_VERSION_ENTRY("Translation", "040704E4")
                           PLATFORM_VERSION_ENTRY("FileDescription", "Fake print engine"))
#elif !defined(FAKE_NO_VERSION_BLOCK)
PLATFORM_VERSION_BLOCK(PLATFORM_VERSION_ENTRY("Translation", "040704E4")
                           PLATFORM_VERSION_ENTRY("FileVersion", FAKE_FILE_VERSION))
#endif

#ifdef FAKE_NEEDS_MISSING_LIBRARY
extern "C" int FakeRpeMissingLibrary();
#endif

namespace {

// What RpeGetErrorCode and RpeGetErrorText report. A successful call does not reset it, so it
// holds the latest failure until another one replaces it.
struct Failure {
  int16_t code = 0;
  std::string text;
};
// One record for the whole library: the job passed to the error functions is logged but does not
// select anything.
Failure lastError;
// One registration for the whole library, not one per job: a later RpeSetEventCallback replaces
// all three values.
RpeEventCallback callback = nullptr;
void* callbackData = nullptr;
RpeJob callbackJob = 0;

// The fallback is for an unset variable; one that is set but empty gives an empty string. Returns
// a copy, so later changes to the environment do not touch it.
std::string Env(const char* name, const char* fallback = "") {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

// Here an empty variable counts as unset as well. Text that does not begin with a number gives 0,
// not the fallback.
int EnvInt(const char* name, int fallback) {
  const std::string text = Env(name);
  return text.empty() ? fallback : std::atoi(text.c_str());
}

// The file is opened for appending and closed again on each call, so a test can read the log
// between calls and finds the lines written so far. Without FAKE_RPE_LOG nothing is written.
void Log(const std::string& line) {
  const std::string path = Env("FAKE_RPE_LOG");
  if (path.empty()) return;
  // One call, one line: line breaks in arguments are written as \r and \n.
  std::string escaped;
  // A carriage return followed by a line feed becomes the four characters \r\n, which keeps the
  // log at one line per call.
  for (char c : line) escaped += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  if (FILE* file = std::fopen(path.c_str(), "a")) {
    std::fprintf(file, "%s\n", escaped.c_str());
    std::fclose(file);
  }
}

// Joins the name and the arguments with single spaces: Log("RpeStartPrintJob", 1, 0) writes
// "RpeStartPrintJob 1 0". The finished line is a std::string, which this template cannot take as
// its name, so the call at the end goes to the other overload and does not recurse.
template <class... Parts>
void Log(const char* name, const Parts&... parts) {
  std::ostringstream line;
  line << name;
  ((line << ' ' << parts), ...);
  Log(line.str());
}

// A record's field as "name=value", so that tests read records by field name.
template <class Value>
std::string Named(const char* name, const Value& value) {
  std::ostringstream field;
  field << name << '=' << value;
  return field.str();
}

// True when FAKE_RPE_FAIL names this entry point; its code and text are left.
bool Fails(const char* name) {
  const std::string rule = Env("FAKE_RPE_FAIL");
  const size_t first = rule.find(':');
  // The whole text before the first colon must equal the name, so a rule for RpeOpenPrintJob does
  // not hit RpeOpenEngine. An unset variable has no colon and fails nothing.
  if (first == std::string::npos || rule.compare(0, first, name) != 0) return false;
  const size_t second = rule.find(':', first + 1);
  // For "RpeOpenPrintJob:500:No file" the colons are at 15 and 19, so the code is the three
  // characters from 16 on. Without a second colon the length is huge and substr stops at the end
  // of the rule.
  lastError.code = static_cast<int16_t>(std::atoi(rule.substr(first + 1, second - first - 1).c_str()));
  // Everything after the second colon is the text, so it may contain colons itself.
  lastError.text = second == std::string::npos ? std::string() : rule.substr(second + 1);
  return true;
}

// Keeps empty parts, as the position of a part carries its meaning: "a||b" gives "a", "" and "b".
// Empty text gives one empty part, not none.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // At the last part `end` is npos, and the oversized length makes substr take the rest.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Clears the field, then copies at most size - 1 bytes, so the result is zero-terminated and
// longer text is cut: "Sales" in a field of 4 becomes "Sal". `size` must be at least 1.
void CopyText(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Built anew from the environment on each call, so the functions that set or add values have no
// effect on what is read back later.
std::vector<RpeParameterFieldInfo> Fields() {
  std::vector<RpeParameterFieldInfo> fields;
  const std::string list = Env("FAKE_RPE_PARAMS");
  // Without this, Split would return one empty part for the empty list and the report would have a
  // field without a name.
  if (list.empty()) return fields;
  for (const std::string& entry : Split(list, ';')) {
    std::vector<std::string> part = Split(entry, '|');
    // Lets an entry leave out its last parts: they become empty, which for the values means not
    // set. Parts beyond the sixth are dropped.
    part.resize(6);
    RpeParameterFieldInfo field{};
    field.structSize = sizeof field;
    CopyText(field.name, sizeof field.name, part[0]);
    field.valueType = static_cast<int16_t>(std::atoi(part[1].c_str()));
    field.defaultValueSet = !part[2].empty();
    // The value bytes hold the coded text itself, which Decode turns into a value record.
    CopyText(reinterpret_cast<char*>(field.defaultValue), sizeof field.defaultValue, part[2]);
    field.currentValueSet = !part[3].empty();
    CopyText(reinterpret_cast<char*>(field.currentValue), sizeof field.currentValue, part[3]);
    CopyText(field.reportName, sizeof field.reportName, part[4]);
    CopyText(field.prompt, sizeof field.prompt, part[5]);
    fields.push_back(field);
  }
  return fields;
}

// The text form of a value, used in the log and as the value bytes of a parameter field. Decode
// reads the same form back, so the two must change together.
std::string Coded(const RpeValueInfo& v) {
  std::ostringstream out;
  switch (v.valueType) {
    case RPE_PF_NUMBER:
    case RPE_PF_CURRENCY: {
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, v.number);
      // to_chars writes no ending zero; result.ptr marks where the number ends.
      out << std::string(buffer, result.ptr);
      break;
    }
    case RPE_PF_BOOLEAN:
      out << (v.boolean ? 1 : 0);
      break;
    case RPE_PF_DATE:
      out << v.year << ' ' << v.month << ' ' << v.day;
      break;
    case RPE_PF_DATETIME:
      out << v.year << ' ' << v.month << ' ' << v.day << ' ' << v.hour << ' ' << v.minute << ' ' << v.second;
      break;
    case RPE_PF_TIME:
      out << v.hour << ' ' << v.minute << ' ' << v.second;
      break;
    default:
      // strnlen keeps the read inside the field when the text fills it without an ending zero.
      out << std::string(v.text, strnlen(v.text, sizeof v.text));
  }
  return out.str();
}

// The reverse of Coded. Returns 0 when a number, date or time cannot be read; Booleans and strings
// succeed with whatever they are given.
RpeBool Decode(const char* coded, int16_t valueType, RpeValueInfo* v) {
  const std::string text(coded, strnlen(coded, RPE_PF_VALUE_BYTES));
  // Parts that the type does not use stay 0, such as the hour of a plain date.
  std::memset(v, 0, sizeof *v);
  v->structSize = sizeof *v;
  v->valueType = valueType;
  std::istringstream in(text);
  switch (valueType) {
    case RPE_PF_NUMBER:
    case RPE_PF_CURRENCY:
      // Reads as far as the text is a number, so "12 kg" gives 12, while empty text is an error.
      return std::from_chars(text.data(), text.data() + text.size(), v->number).ec == std::errc();
    case RPE_PF_BOOLEAN:
      // Any text other than "1" is false.
      v->boolean = text == "1";
      return 1;
    case RPE_PF_DATE:
      // With two numbers instead of three the last read fails, and so does the whole value.
      return static_cast<bool>(in >> v->year >> v->month >> v->day);
    case RPE_PF_DATETIME:
      return static_cast<bool>(in >> v->year >> v->month >> v->day >> v->hour >> v->minute >> v->second);
    case RPE_PF_TIME:
      return static_cast<bool>(in >> v->hour >> v->minute >> v->second);
    default:
      CopyText(v->text, sizeof v->text, text);
      return 1;
  }
}

// The usual end of an entry point: 1, or 0 with lastError filled in when FAKE_RPE_FAIL names it.
// Callers log first, so a failing call is in the log too.
RpeBool Answer(const char* name) { return Fails(name) ? 0 : 1; }

// Hands out a string on the heap that RpeGetHandleString deletes, so a handle is to be read
// exactly once. The length counts the ending zero: "Sales" gives 6 and empty text gives 1, which
// is the buffer size the reader needs.
RpeTextHandle TextHandle(const std::string& text, int16_t* length) {
  *length = static_cast<int16_t>(text.size() + 1);
  return new std::string(text);
}

// A field's lists (major version 7): its default and its current value.
std::vector<RpeValueInfo> ValueList(const char* name, bool current) {
  std::vector<RpeValueInfo> values;
  for (const RpeParameterFieldInfo& field : Fields()) {
    // Matches by field name alone; the report name that the callers receive goes into the log but
    // does not narrow the search.
    if (std::strcmp(field.name, name) != 0) continue;
    const bool set = current ? field.currentValueSet : field.defaultValueSet;
    RpeValueInfo value{};
    // A value that is not set or cannot be decoded is left out, so a single matching field gives a
    // list of one value or none.
    if (set && Decode(reinterpret_cast<const char*>(current ? field.currentValue : field.defaultValue),
                      field.valueType, &value))
      values.push_back(value);
  }
  return values;
}

}  // namespace

extern "C" {

#ifndef FAKE_NO_OPEN_ENGINE
// With FAKE_NO_OPEN_ENGINE this function is not compiled at all, so looking it up in the library
// by name finds nothing.
RPE_API RpeBool RpeOpenEngine(void) {
  Log("RpeOpenEngine");
#ifdef FAKE_NEEDS_MISSING_LIBRARY
  // The function is defined outside this library, so the reference ties the fake to whatever
  // library supplies it.
  FakeRpeMissingLibrary();
#endif
#ifdef FAKE_OPEN_FAILS
  // Fails whatever FAKE_RPE_FAIL says, and leaves an error that can be fetched in the usual way.
  lastError = {RPE_ERR_NOT_ENOUGH_MEMORY, "Engine refused. Details"};
  return 0;
#else
  return Answer("RpeOpenEngine");
#endif
}
#endif

RPE_API void RpeCloseEngine(void) { Log("RpeCloseEngine"); }

RPE_API int16_t RpeGetVersion(int16_t which) {
  Log("RpeGetVersion", which);
  // The major version goes in the high byte and the low byte stays 0: a FAKE_MAJOR of 7 gives
  // 1792. `which` is logged but does not change the answer.
  return static_cast<int16_t>(FAKE_MAJOR << 8);
}

// Reports open as job 1 whatever their path, and 0 means failure. RpeGetNParameterFields relies on
// that 1 to tell the main report from a subreport.
RPE_API RpeJob RpeOpenPrintJob(const char* reportFilePath) {
  Log("RpeOpenPrintJob", reportFilePath);
  return Fails("RpeOpenPrintJob") ? 0 : 1;
}

RPE_API RpeBool RpeClosePrintJob(RpeJob job) {
  Log("RpeClosePrintJob", job);
  // The event comes before the answer is worked out, so it is reported even when the close is set
  // to fail. The callback stays registered afterwards.
  if (callback && Env("FAKE_RPE_EVENT_ON_CLOSE") == "1") {
    RpeGeneralPrintWindowEventInfo info{sizeof info, job, 1};
    callback(RPE_CLOSE_PRINT_WINDOW_EVENT, &info, callbackData);
  }
  return Answer("RpeClosePrintJob");
}

// Reading the code does not clear it, so code and text can be fetched in either order.
RPE_API int16_t RpeGetErrorCode(RpeJob job) {
  Log("RpeGetErrorCode", job);
  return lastError.code;
}

// Succeeds even when FAKE_RPE_FAIL names it, so the text of a failure can be fetched whatever the
// rule. The handle passes to the caller, who gives it to RpeGetHandleString.
RPE_API RpeBool RpeGetErrorText(RpeJob job, RpeTextHandle* text, int16_t* length) {
  Log("RpeGetErrorText", job);
  *text = TextHandle(lastError.text, length);
  return 1;
}

RPE_API RpeBool RpeGetHandleString(RpeTextHandle text, char* buffer, int16_t length) {
  Log("RpeGetHandleString", length);
  auto* held = static_cast<std::string*>(text);
  CopyText(buffer, static_cast<size_t>(length), *held);
  // The string is freed before the answer is worked out, so the handle is used up even when this
  // call reports a failure.
  delete held;
  return Answer("RpeGetHandleString");
}

RPE_API int16_t RpeGetNSections(RpeJob job) {
  Log("RpeGetNSections", job);
  // Counts use -1 for failure, because 0 is a proper count.
  return Fails("RpeGetNSections") ? -1 : 2;
}

RPE_API int16_t RpeGetNSubreportsInSection(RpeJob job, int16_t sectionN) {
  Log("RpeGetNSubreportsInSection", job, sectionN);
  if (Fails("RpeGetNSubreportsInSection")) return -1;
  // Section 1 has the same number of subreports for any job, a subreport's own job included.
  return static_cast<int16_t>(sectionN == 1 ? EnvInt("FAKE_RPE_SUBREPORTS", 0) : 0);
}

RPE_API uint32_t RpeGetNthSubreportInSection(RpeJob job, int16_t sectionN, int16_t subreportN) {
  Log("RpeGetNthSubreportInSection", job, sectionN, subreportN);
  // Handles are the index plus one: subreport 0 has handle 1, which leaves 0 free to mean failure.
  return Fails("RpeGetNthSubreportInSection") ? 0 : static_cast<uint32_t>(subreportN + 1);
}

RPE_API RpeBool RpeGetSubreportInfo(RpeJob job, uint32_t subreportHandle, RpeSubreportInfo* info) {
  Log("RpeGetSubreportInfo", job, subreportHandle);
  // Handle 2 gives the name "Sub2". RpeOpenSubreport takes the number out of that name, so the two
  // have to agree on its form.
  CopyText(info->name, sizeof info->name, "Sub" + std::to_string(subreportHandle));
  info->nLinks = 0;
  return Answer("RpeGetSubreportInfo");
}

RPE_API RpeJob RpeOpenSubreport(RpeJob parentJob, const char* subreportName) {
  Log("RpeOpenSubreport", parentJob, subreportName);
  if (Fails("RpeOpenSubreport")) return 0;
  // Skips the three letters of "Sub", so "Sub2" opens as job 102. Starting from 100 keeps these
  // jobs apart from job 1, the main report.
  return static_cast<RpeJob>(100 + std::atoi(subreportName + 3));
}

RPE_API RpeBool RpeDiscardSavedData(RpeJob job) {
  Log("RpeDiscardSavedData", job);
  return Answer("RpeDiscardSavedData");
}

RPE_API int16_t RpeGetNTables(RpeJob job) {
  Log("RpeGetNTables", job);
  return static_cast<int16_t>(Fails("RpeGetNTables") ? -1 : EnvInt("FAKE_RPE_TABLES", 1));
}

RPE_API RpeBool RpeSetNthTableLogOnInfo(RpeJob job, int16_t tableN, const RpeLogOnInfo* logOn,
                                        RpeBool propagateAcrossTables) {
  // The fields carry labels so that a test can tell them apart when some are empty.
  Log("RpeSetNthTableLogOnInfo", job, tableN, std::string("server=") + logOn->ServerName,
      std::string("database=") + logOn->DatabaseName, std::string("user=") + logOn->UserID,
      std::string("password=") + logOn->Password, propagateAcrossTables);
  return Answer("RpeSetNthTableLogOnInfo");
}

RPE_API RpeBool RpeGetSelectionFormula(RpeJob job, RpeTextHandle* text, int16_t* length) {
  Log("RpeGetSelectionFormula", job);
  // Like the real engine, a handle only with success: the caller takes none otherwise.
  if (Fails("RpeGetSelectionFormula")) return 0;
  *text = TextHandle(Env("FAKE_RPE_FORMULA"), length);
  return 1;
}

RPE_API RpeBool RpeSetSelectionFormula(RpeJob job, const char* formula) {
  Log("RpeSetSelectionFormula", job, formula);
  return Answer("RpeSetSelectionFormula");
}

RPE_API RpeBool RpeCheckSelectionFormula(RpeJob job) {
  Log("RpeCheckSelectionFormula", job);
  return Answer("RpeCheckSelectionFormula");
}

RPE_API int16_t RpeGetNParameterFields(RpeJob job) {
  Log("RpeGetNParameterFields", job);
  if (Fails("RpeGetNParameterFields")) return -1;
  // Parameters belong to job 1; a subreport's job, such as 101, has none.
  return static_cast<int16_t>(job == 1 ? Fields().size() : 0);
}

RPE_API RpeBool RpeGetNthParameterField(RpeJob job, int16_t n, RpeParameterFieldInfo* field) {
  Log("RpeGetNthParameterField", job, n);
  const std::vector<RpeParameterFieldInfo> fields = Fields();
  // An index outside the list is a failure without any rule in the environment, so it sets its own
  // code and text.
  if (n < 0 || static_cast<size_t>(n) >= fields.size()) {
    lastError = {RPE_ERR_BAD_ARGUMENT, "No such field"};
    return 0;
  }
  *field = fields[static_cast<size_t>(n)];
  // The record is filled before the answer, so the caller's record has changed even when the call
  // is set to fail.
  return Answer("RpeGetNthParameterField");
}

RPE_API RpeBool RpeSetNthParameterField(RpeJob job, int16_t n, const RpeParameterFieldInfo* field) {
  RpeValueInfo value{};
  // The value is decoded and coded again, so the log shows one form for equal values: "007" is
  // logged as 7. Nothing is stored, and RpeGetNthParameterField goes on returning the value from
  // the environment.
  Decode(reinterpret_cast<const char*>(field->currentValue), field->valueType, &value);
  Log("RpeSetNthParameterField", job, n, field->name, "set=" + std::to_string(field->currentValueSet),
      "current=" + Coded(value));
  return Answer("RpeSetNthParameterField");
}

RPE_API RpeBool RpeConvertPFInfoToVInfo(const unsigned char* value, int16_t valueType,
                                        RpeValueInfo* valueInfo) {
  Log("RpeConvertPFInfoToVInfo", valueType);
  // Two ways to fail: a rule sets the code and text of its choice, while a value that cannot be
  // read sets those below.
  if (Fails("RpeConvertPFInfoToVInfo")) return 0;
  if (!Decode(reinterpret_cast<const char*>(value), valueType, valueInfo)) {
    lastError = {RPE_ERR_BAD_PARAMETER, "Value cannot be decoded"};
    return 0;
  }
  return 1;
}

RPE_API RpeBool RpeConvertVInfoToPFInfo(const RpeValueInfo* valueInfo, int16_t* valueType,
                                        unsigned char* value) {
  Log("RpeConvertVInfoToPFInfo", valueInfo->valueType);
  *valueType = valueInfo->valueType;
  // `value` must have room for RPE_PF_VALUE_BYTES, as the bytes after the text are cleared as
  // well.
  CopyText(reinterpret_cast<char*>(value), RPE_PF_VALUE_BYTES, Coded(*valueInfo));
  return Answer("RpeConvertVInfoToPFInfo");
}

RPE_API RpeBool RpeGetAllowPromptDialog(RpeJob job) {
  Log("RpeGetAllowPromptDialog", job);
  // Does not look at FAKE_RPE_FAIL, as 0 is a proper answer here. Exactly "0" forbids the dialog;
  // unset or any other text allows it.
  return Env("FAKE_RPE_ALLOW_PROMPT") != "0";
}

RPE_API RpeBool RpeSetAllowPromptDialog(RpeJob job, RpeBool allow) {
  Log("RpeSetAllowPromptDialog", job, allow);
  return Answer("RpeSetAllowPromptDialog");
}

RPE_API int16_t RpeGetNParameterDefaultValues(RpeJob job, const char* name, const char* reportName) {
  Log("RpeGetNParameterDefaultValues", job, name, reportName);
  // The count comes from the same list that RpeGetNthParameterDefaultValue reads, so valid indexes
  // run from 0 to one below it.
  return static_cast<int16_t>(Fails("RpeGetNParameterDefaultValues") ? -1 : ValueList(name, false).size());
}

RPE_API RpeBool RpeGetNthParameterDefaultValue(RpeJob job, const char* name, const char* reportName,
                                               int16_t index, RpeValueInfo* value) {
  Log("RpeGetNthParameterDefaultValue", job, name, reportName, index);
  *value = ValueList(name, false).at(static_cast<size_t>(index));
  return Answer("RpeGetNthParameterDefaultValue");
}

RPE_API RpeBool RpeAddParameterDefaultValue(RpeJob job, const char* name, const char* reportName,
                                            const RpeValueInfo* value) {
  // The value appears in the log in its coded form but is not added to the list: a later count is
  // still the one the environment gives.
  Log("RpeAddParameterDefaultValue", job, name, reportName, Coded(*value));
  return Answer("RpeAddParameterDefaultValue");
}

RPE_API RpeBool RpeDeleteNthParameterDefaultValue(RpeJob job, const char* name, const char* reportName,
                                                  int16_t index) {
  Log("RpeDeleteNthParameterDefaultValue", job, name, reportName, index);
  return Answer("RpeDeleteNthParameterDefaultValue");
}

RPE_API int16_t RpeGetNParameterCurrentValues(RpeJob job, const char* name, const char* reportName) {
  Log("RpeGetNParameterCurrentValues", job, name, reportName);
  // The argument `true` picks the current value where the function for defaults passes false; the
  // rest works alike.
  return static_cast<int16_t>(Fails("RpeGetNParameterCurrentValues") ? -1 : ValueList(name, true).size());
}

RPE_API RpeBool RpeGetNthParameterCurrentValue(RpeJob job, const char* name, const char* reportName,
                                               int16_t index, RpeValueInfo* value) {
  Log("RpeGetNthParameterCurrentValue", job, name, reportName, index);
  *value = ValueList(name, true).at(static_cast<size_t>(index));
  return Answer("RpeGetNthParameterCurrentValue");
}

RPE_API RpeBool RpeAddParameterCurrentValue(RpeJob job, const char* name, const char* reportName,
                                            const RpeValueInfo* value) {
  Log("RpeAddParameterCurrentValue", job, name, reportName, Coded(*value));
  return Answer("RpeAddParameterCurrentValue");
}

RPE_API RpeBool RpeClearParameterCurrentValuesAndRanges(RpeJob job, const char* name,
                                                        const char* reportName) {
  // Clears nothing: the current values still come from the environment, so a test checks the order
  // of clearing and adding by the log.
  Log("RpeClearParameterCurrentValuesAndRanges", job, name, reportName);
  return Answer("RpeClearParameterCurrentValuesAndRanges");
}

RPE_API RpeBool RpeGetPrintOptions(RpeJob job, RpePrintOptions* options) {
  Log("RpeGetPrintOptions", job);
  // Saved across the memset, so the caller gets back the size it put in. The page range and the
  // file name come back as zeros.
  const uint16_t size = options->structSize;
  std::memset(options, 0, sizeof *options);
  options->structSize = size;
  options->nReportCopies = static_cast<uint16_t>(EnvInt("FAKE_RPE_COPIES", 1));
  options->collation = 2;
  return Answer("RpeGetPrintOptions");
}

RPE_API RpeBool RpeSetPrintOptions(RpeJob job, const RpePrintOptions* options) {
  // Logs what a caller changed after RpeGetPrintOptions; the options are not kept, so the next
  // read starts from the environment again.
  Log("RpeSetPrintOptions", job, Named("start", options->startPageN), Named("stop", options->stopPageN),
      Named("copies", options->nReportCopies), Named("collation", options->collation),
      Named("file", options->outputFileName));
  return Answer("RpeSetPrintOptions");
}

RPE_API RpeBool RpeEnableProgressDialog(RpeJob job, RpeBool enable) {
  Log("RpeEnableProgressDialog", job, enable);
  return Answer("RpeEnableProgressDialog");
}

RPE_API RpeBool RpeShowPrintControls(RpeJob job, RpeBool show) {
  Log("RpeShowPrintControls", job, show);
  return Answer("RpeShowPrintControls");
}

RPE_API RpeBool RpeSetWindowOptions(RpeJob job, const RpeWindowOptions* o) {
  // The options are logged under short names, so a test can look for "zoom=1" without counting
  // positions.
  Log("RpeSetWindowOptions", job, Named("groupTree", o->hasGroupTree), Named("drillDown", o->canDrillDown),
      Named("navigation", o->hasNavigationControls), Named("cancel", o->hasCancelButton),
      Named("print", o->hasPrintButton), Named("export", o->hasExportButton),
      Named("zoom", o->hasZoomControl), Named("close", o->hasCloseButton),
      Named("progress", o->hasProgressControls), Named("search", o->hasSearchButton),
      Named("printSetup", o->hasPrintSetupButton), Named("refresh", o->hasRefreshButton));
  return Answer("RpeSetWindowOptions");
}

RPE_API RpeBool RpeGetTrackCursorInfo(RpeJob job, RpeTrackCursorInfo* info) {
  Log("RpeGetTrackCursorInfo", job);
  // Gives each of the five cursors the default and leaves the rest of the record as the caller
  // filled it.
  info->groupAreaCursor = info->groupAreaFieldCursor = info->detailAreaCursor = info->detailAreaFieldCursor =
      info->graphCursor = RPE_CURSOR_DEFAULT;
  return Answer("RpeGetTrackCursorInfo");
}

RPE_API RpeBool RpeSetTrackCursorInfo(RpeJob job, const RpeTrackCursorInfo*) {
  Log("RpeSetTrackCursorInfo", job);
  return Answer("RpeSetTrackCursorInfo");
}

RPE_API RpeBool RpeOutputToWindow(RpeJob job, const char* title, int32_t left, int32_t top, int32_t width,
                                  int32_t height, uint32_t style, RpeWindowId parent) {
  // Room for the eight hexadecimal digits of a 32-bit style and the ending zero: 255 is logged as
  // style=000000FF.
  char styleText[16];
  std::snprintf(styleText, sizeof styleText, "%08X", style);
  Log("RpeOutputToWindow", job, std::string("title=") + title, left, top, width, height,
      std::string("style=") + styleText, parent);
  return Answer("RpeOutputToWindow");
}

RPE_API RpeBool RpeOutputToPrinter(RpeJob job, int16_t copies) {
  Log("RpeOutputToPrinter", job, copies);
  return Answer("RpeOutputToPrinter");
}

RPE_API RpeBool RpeExportTo(RpeJob job, const RpeExportOptions* o) {
  // Both option pointers are read without a look at the format or destination type, so a caller
  // has to pass HTML options and disk options, neither of them null.
  const auto* html = static_cast<const RpeHtmlOptions*>(o->formatOptions);
  const auto* disk = static_cast<const RpeDiskOptions*>(o->destinationOptions);
  Log("RpeExportTo", job, o->formatDLLName, o->formatType, std::string("format-file=") + html->fileName,
      o->destinationDLLName, o->destinationType, std::string("disk-file=") + disk->fileName);
  return Answer("RpeExportTo");
}

RPE_API RpeBool RpeStartPrintJob(RpeJob job, RpeBool waitUntilDone) {
  Log("RpeStartPrintJob", job, waitUntilDone);
  return Answer("RpeStartPrintJob");
}

RPE_API RpeWindowId RpeGetWindowHandle(RpeJob job) {
  Log("RpeGetWindowHandle", job);
  // The window id is read as a decimal number. Text that is no number gives 0, the same as no
  // window.
  return static_cast<RpeWindowId>(std::strtoull(Env("FAKE_RPE_WINDOW", "0").c_str(), nullptr, 10));
}

RPE_API RpeBool RpeZoomPreviewWindow(RpeJob job, int16_t level) {
  Log("RpeZoomPreviewWindow", job, level);
  return Answer("RpeZoomPreviewWindow");
}

RPE_API RpeBool RpeEnableEvent(RpeJob job, const RpeEnableEventInfo* e) {
  Log("RpeEnableEvent", job, Named("startStop", e->startStopEvent),
      Named("readingRecord", e->readingRecordEvent), Named("button", e->printWindowButtonEvent),
      Named("drill", e->drillEvent), Named("close", e->closePrintWindowEvent),
      Named("activate", e->activatePrintWindowEvent), Named("fieldMapping", e->fieldMappingEvent),
      Named("mouseClick", e->mouseClickEvent));
  return Answer("RpeEnableEvent");
}

RPE_API RpeBool RpeSetEventCallback(RpeJob job, RpeEventCallback eventCallback, void* userData) {
  Log("RpeSetEventCallback", job);
  // Checked before anything is stored, so a refused registration leaves an earlier callback in
  // place.
  if (Fails("RpeSetEventCallback")) return 0;
  // A null callback ends the reports: closing a job then skips its event, and FakeRpeFireEvent
  // returns -1.
  callback = eventCallback;
  callbackData = userData;
  // FakeRpeFireEvent puts this job in its record, as its own caller passes none.
  callbackJob = job;
  return 1;
}

// Test hook: reports an event to the registered callback as the engine's
// window would, with a record of `structSize` bytes; -1 when none is registered.
RPE_API int FakeRpeFireEvent(int16_t eventId, uint16_t structSize, RpeWindowId window) {
  if (!callback) return -1;
  // The size is the test's choice and not sizeof, so a test can see how a callback treats a record
  // that claims another size.
  RpeGeneralPrintWindowEventInfo info{structSize, callbackJob, window};
  const RpeBool answer = callback(eventId, &info, callbackData);
  // Logged after the callback has returned, so the lines of engine calls made inside the callback
  // come before this one.
  Log("FakeRpeFireEvent", eventId, answer);
  return answer;
}

}  // extern "C"
