#include "component/own_errors.h"

namespace component::detail {

const char* OwnErrorText(OwnError error) {
  switch (error) {
    case OwnError::EngineNotLoaded:
      return "Unable to open RPE32.DLL";
    case OwnError::EngineNotOpened:
      return "Print engine could not be opened";
    case OwnError::IncompatibleVersion:
      return "Incompatible RPE version: requires 5.x.x.108 or higher";
    case OwnError::NoVersionInformation:
      return "Failed to obtain Version Information from RPE32.DLL";
    case OwnError::MissingFunction:
      return "Failed to load function from RPE32.DLL";
    case OwnError::OutOfMemory:
      return "Could not Allocate Memory for Internal Variables";
    case OwnError::NoReportName:
      return "No ReportName assigned";
    case OwnError::ReportNotFound:
      return "Report not found";
    case OwnError::SubscriptOutOfRange:
      return "Subscript out of range";
    case OwnError::ItemExists:
      return "Item already exists";
    case OwnError::LogOnTooLong:
      return "Log-on value too long (at most 127 bytes)";
    case OwnError::ExportFormatNotAvailable:
      return "Export format not available";
    case OwnError::UndefinedEngineError:
      return "Undefined Print Engine Error";
    case OwnError::InvalidParameterName:
      return "Invalid Parameter Name";
    case OwnError::InvalidNumberValue:
      return "Invalid Number Value";
    case OwnError::InvalidCurrencyValue:
      return "Invalid Currency Value";
    case OwnError::InvalidBooleanValue:
      return "Invalid Boolean Value (Proper format: True/False)";
    case OwnError::InvalidDateValue:
      return "Invalid Date Value (Proper format: YYYY,MM,DD)";
    case OwnError::InvalidStringValue:
      return "Invalid String Value";
    case OwnError::InvalidDateTimeValue:
      return "Invalid DateTime Value (Proper format: YYYY,MM,DD HH:MM:SS)";
    case OwnError::InvalidTimeValue:
      return "Invalid Time Value (Proper format: HH:MM:SS)";
  }
  return "";
}

}  // namespace component::detail
