#pragma once
// The component's own errors: each number with its text, in one table.
#include <cstdint>

namespace component::detail {

enum class OwnError : int16_t {
  EngineNotLoaded = 100,
  EngineNotOpened = 101,
  IncompatibleVersion = 102,
  NoVersionInformation = 103,
  MissingFunction = 104,
  OutOfMemory = 110,
  NoReportName = 112,
  ReportNotFound = 114,
  SubscriptOutOfRange = 116,
  ItemExists = 118,
  LogOnTooLong = 120,
  ExportFormatNotAvailable = 130,
  UndefinedEngineError = 140,
  InvalidParameterName = 290,
  InvalidNumberValue = 292,
  InvalidCurrencyValue = 293,
  InvalidBooleanValue = 294,
  InvalidDateValue = 296,
  InvalidStringValue = 297,
  InvalidDateTimeValue = 298,
  InvalidTimeValue = 299,
};

const char* OwnErrorText(OwnError error);

}  // namespace component::detail
