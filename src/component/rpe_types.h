#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "forms/exceptions.h"

namespace component {

class TRpe;

enum TRpOutput { toWindow = 0, toPrinter = 1, toExport = 2 };

// The export formats; only HTML32ext is sent on this platform.
enum TRpExportType {
  Records = 0,
  TabSeparated,
  TabSeparatedText,
  CharSeparated,
  CommaSeparated,
  DIF,
  TextFile,
  PaginatedText,
  RichText,
  WordForWindows,
  WordForDOS,
  WordPerfect,
  Lotus123WK1,
  Lotus123WK3,
  Lotus123WKS,
  Excel21,
  Excel30,
  Excel40,
  HTML32ext = 18,
  HTML32std,
  Excel50,
  Excel50Tab,
  ODBCTable,
  ReportDefinition = 23,
};

enum TRpParamFieldType { pfNumber, pfCurrency, pfBoolean, pfDate, pfString, pfDateTime, pfTime };

using TRpeErrorEvent =
    std::function<void(TRpe* Sender, int16_t ErrorNum, const std::string& ErrorString, bool& IgnoreError)>;
using TRpeGeneralPrintWindowEvent = std::function<void(uint64_t WindowHandle, bool& Cancel)>;

// The component's own exception, raised when no OnError handler is bound and
// for a refused engine version.
class ERpeError : public forms::Exception {
 public:
  __attribute__((noinline)) explicit ERpeError(std::string message);
  const char* ClassName() const override { return "ERpeError"; }
};

}  // namespace component
