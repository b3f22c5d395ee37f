/*
 * Checks the output settings a caller hands over and stores them in the job, where start() reads
 * them. The window, printer and export choices share one record, output_, and each replaces it
 * whole, so the last choice made wins. Print options, window buttons and the event callback are
 * stored apart from it and outlast a change of output. Where arguments are checked, that happens
 * before the first assignment, so a refused call leaves the earlier settings as they were.
 */
#include "engine/job/job.h"
#include "engine/job/parameter_value.h"
#include "engine/report/engine_error.h"
#include "engine/report/message_text.h"

namespace rpe {
namespace {

int Position(int32_t value) { return value == RPE_DEFAULT_POSITION ? -1 : int(value); }

// A library name's first part, before any full stop, for the first sentence.
QString BaseName(const QString& library) { return library.section(u'.', 0, 0); }

// The whole field has to match apart from case, so a known library with a directory in front of it
// is refused.
void CheckLibrary(const char* field, size_t size, const char* known, const char* role) {
  const QString library = FieldText(field, size);
  if (library.compare(QLatin1String(known), Qt::CaseInsensitive) != 0)
    Fail(RPE_ERR_BAD_EXPORT_DLL, QStringLiteral("Export %1 library %2 is not known. Library: %3")
                                     .arg(QLatin1String(role), WithoutFullStops(BaseName(library)), library));
}

// Serves both option records, which share the member names structSize and fileName. A null record
// gives an empty name, not an error, so that exportTo() can try the next one.
template <typename Options>
QString FileNameOf(const void* options) {
  if (!options) return {};
  const auto* record = static_cast<const Options*>(options);
  // A smaller record would be read past its end. A larger one passes, and only the fields known
  // here are read.
  if (record->structSize < sizeof(Options))
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Export options record is smaller than this engine's"));
  return FieldText(record->fileName, sizeof record->fileName);
}

}  // namespace

void Job::setPrintOptions(const RpePrintOptions& options) {
  if (options.nReportCopies < 1)
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Number of copies %1 is not 1 or more").arg(options.nReportCopies));
  if (options.collation > 2)
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Collation %1 is not 0, 1 or 2").arg(options.collation));
  // Stop page 0 means no last page: start 5 with stop 0 passes, start 5 with stop 3 fails.
  if (options.stopPageN != 0 && options.startPageN > options.stopPageN)
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Start page %1 lies after stop page %2")
                                   .arg(options.startPageN)
                                   .arg(options.stopPageN));
  printOptions_ = options;
  printOptions_.structSize = sizeof printOptions_;
  // Rewritten so that the stored name always ends in a zero byte, as start() reads it as a C
  // string.
  CopyText(FieldText(options.outputFileName, sizeof options.outputFileName), printOptions_.outputFileName,
           sizeof printOptions_.outputFileName);
}

void Job::setWindowOptions(const RpeWindowOptions& o) {
  // showPrintControls() owns this switch, so it is carried over while the other buttons are
  // replaced.
  const bool visible = buttons_.visible;
  buttons_ = WindowButtons{visible,
                           o.hasGroupTree != 0,
                           o.canDrillDown != 0,
                           o.hasNavigationControls != 0,
                           o.hasCancelButton != 0,
                           o.hasPrintButton != 0,
                           o.hasExportButton != 0,
                           o.hasZoomControl != 0,
                           o.hasCloseButton != 0,
                           o.hasProgressControls != 0,
                           o.hasSearchButton != 0,
                           o.hasPrintSetupButton != 0,
                           o.hasRefreshButton != 0};
}

void Job::outputToWindow(const QString& title, int32_t left, int32_t top, int32_t width, int32_t height,
                         uint32_t style) {
  output_ = JobOutput{};
  output_.kind = OutputKind::Window;
  output_.windowTitle = title;
  output_.left = Position(left);
  output_.top = Position(top);
  output_.width = Position(width);
  output_.height = Position(height);
  // The maximize bit is the only one of the style that is used.
  output_.maximized = (style & RPE_WS_MAXIMIZE) != 0;
}

void Job::outputToPrinter(int16_t copies) {
  if (copies < 1) Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Number of copies %1 is not 1 or more").arg(copies));
  output_ = JobOutput{};
  output_.kind = OutputKind::Printer;
  output_.copies = copies;
}

void Job::exportTo(const RpeExportOptions& options) {
  CheckLibrary(options.formatDLLName, sizeof options.formatDLLName, RPE_HTML_FORMAT_DLL, "format");
  if (options.formatType != RPE_HTML32_EXTENDED)
    Fail(RPE_ERR_BAD_EXPORT_DLL, QStringLiteral("Export format type %1 is not one of the HTML format's").arg(options.formatType));
  CheckLibrary(options.destinationDLLName, sizeof options.destinationDLLName, RPE_DISK_DESTINATION_DLL, "destination");
  if (options.destinationType != RPE_TO_DISK_FILE)
    Fail(RPE_ERR_BAD_EXPORT_DLL,
         QStringLiteral("Export destination type %1 is not one of the disk destination's").arg(options.destinationType));
  // The disk destination's file name wins; the HTML format's serves only when that one is absent
  // or empty.
  QString file = FileNameOf<RpeDiskOptions>(options.destinationOptions);
  if (file.isEmpty()) file = FileNameOf<RpeHtmlOptions>(options.formatOptions);
  if (file.isEmpty()) Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Export file name is missing"));
  output_ = JobOutput{};
  output_.kind = OutputKind::Export;
  output_.exportFile = file;
}

// A null callback is allowed: WindowEvent() then answers true by itself.
void Job::setEventCallback(RpeEventCallback callback, void* userData) {
  callback_ = callback;
  callbackData_ = userData;
}

}  // namespace rpe
