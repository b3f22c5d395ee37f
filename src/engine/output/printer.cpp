#include "engine/output/printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "engine/output/cups_library.h"
#include "engine/output/page_painter.h"
#include "engine/output/page_sink.h"
#include "engine/output/page_store.h"
#include "engine/report/engine_error.h"
#include "engine/report/message_text.h"
#include "rpe.h"

namespace rpe {

namespace {

QString NoPrinter(const QString& queue) {
  if (queue.isEmpty())
    return QStringLiteral(
        "No printer to print on: the print system has no default printer or is not running. "
        "Set a default queue, or name one in PRINTER");
  return QStringLiteral(
             "No printer to print on: the print system does not know the print queue or is not "
             "running. Queue: %1")
      .arg(queue);
}

// The queue named in the environment, which the print system takes for the default.
QString QueueFromEnvironment() {
  for (const char* name : {"LPDEST", "PRINTER"}) {
    const QString queue = qEnvironmentVariable(name);
    if (!queue.isEmpty()) return queue;
  }
  return QString();
}

// Why the CUPS queue would take no job, or nothing. Qt hands the finished
// job to CUPS without looking at the answer, so a print on a queue that is
// stopped or rejects jobs would look done.
QString QueueRefusal(const QString& queue) {
  const CupsLibrary* cups = Cups();
  if (!cups) return {};
  const QStringList nameAndInstance = queue.split(u'/');
  const QByteArray name = nameAndInstance.first().toLocal8Bit();
  const QByteArray instance = nameAndInstance.value(1).toLocal8Bit();
  cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
  if (!dest) return {};
  const char* accepting = cups->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const char* state = cups->getOption("printer-state", dest->num_options, dest->options);
  QString refusal;
  if (accepting && qstrcmp(accepting, "false") == 0)
    refusal = QStringLiteral("the print queue does not accept jobs");
  else if (state && qstrcmp(state, "5") == 0)  // IPP_PSTATE_STOPPED
    refusal = QStringLiteral("the print queue is stopped");
  cups->freeDests(1, dest);
  return refusal;
}

// Qt falls back to writing a PDF file nobody asked for when the print system
// has no such queue, so the destination is checked before anything is printed.
[[noreturn]] void FailPrinting(const QString& text) { Fail(RPE_ERR_PRINT_FAILED, text); }

void CheckDestination(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    if (!printer.outputFileName().isEmpty()) return;
    FailPrinting(QStringLiteral("No printer to print on: no print queue and no print file chosen"));
  }
  const QString name = printer.printerName();
  if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull()) FailPrinting(NoPrinter(name));
  const QString refusal = QueueRefusal(name);
  if (!refusal.isEmpty()) FailPrinting(QStringLiteral("Printing refused: %1. Queue: %2").arg(refusal, name));
}

// Whether CUPS refused the job that Qt handed over when the painter ended.
bool JobRefused(const QPrinter& printer) {
  const CupsLibrary* cups = Cups();
  return printer.outputFormat() == QPrinter::NativeFormat && cups && cups->lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// A failure that names where it printed (the print file or the queue) in
// its first sentence, the part users are shown.
QString PrintingFailed(const QPrinter& printer, const QString& why) {
  const QString destination = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                           : printer.printerName();
  return QStringLiteral("Printing to %1 failed: %2").arg(WithoutFullStops(destination), why);
}

// The pages to print, counted from 0; a failure when none is left.
void PageRange(const PrintRequest& request, int count, int* first, int* last) {
  *first = std::max(request.startPage, 1) - 1;
  *last = request.stopPage > 0 ? std::min(request.stopPage, count) - 1 : count - 1;
  if (count == 0) FailPrinting(QStringLiteral("Nothing to print: the report has no pages"));
  if (*first >= count)
    FailPrinting(QStringLiteral("Nothing to print: the page range starts after the last page. "
                                "Start page %1, pages %2")
                     .arg(request.startPage)
                     .arg(count));
  if (*last < *first)
    FailPrinting(QStringLiteral("Nothing to print: the page range ends before it starts. "
                                "Start page %1, stop page %2")
                     .arg(request.startPage)
                     .arg(request.stopPage));
}

}  // namespace

namespace {
constexpr qreal kMinimumMarginMm = 10;
constexpr int kHighResolution = 1200;  // QPrinter::HighResolution without a print queue
}  // namespace

PageFormat PrinterlessPageFormat() {
  const QMarginsF margins(kMinimumMarginMm, kMinimumMarginMm, kMinimumMarginMm, kMinimumMarginMm);
  return PageFormat{QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter),
                    kHighResolution};
}

PageFormat ReportPageFormat(QPrinter& printer) {
  const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
  printer.setPageMargins(QMarginsF(std::max(margins.left(), kMinimumMarginMm),
                                   std::max(margins.top(), kMinimumMarginMm),
                                   std::max(margins.right(), kMinimumMarginMm),
                                   std::max(margins.bottom(), kMinimumMarginMm)),
                         QPageLayout::Millimeter);
  return PageFormat{printer.pageLayout(), printer.resolution()};
}

void PrintReport(const PrintRequest& request, RunMonitor& monitor) {
  if (!request.outputFileName.isEmpty()) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(request.outputFileName);
    PrintReportOn(printer, request, monitor);
    return;
  }
  const QPrinterInfo destination = QPrinterInfo::defaultPrinter();
  if (destination.isNull() || destination.printerName().isEmpty()) FailPrinting(NoPrinter(QueueFromEnvironment()));
  QPrinter printer(destination, QPrinter::HighResolution);
  PrintReportOn(printer, request, monitor);
}

void PrintReportOn(QPrinter& printer, const PrintRequest& request, RunMonitor& monitor) {
  CheckDestination(printer);
  printer.setDocName(request.title);

  // The whole report is laid out before the print job starts: a failed or
  // cancelled run leaves no half-printed job behind, and the foot knows the
  // page count. The pages wait in a spool file, not in memory.
  const PageFormat format = ReportPageFormat(printer);
  PageStore pages;
  PageSink sink(format, pages);
  RunToEnd(request.run, sink, monitor);
  int first = 0, last = 0;
  PageRange(request, pages.count(), &first, &last);

  const int copies = std::max(request.copies, 1);
  const bool collate = request.collation == 2 ? printer.collateCopies() : request.collation == 1;
  // Print queues make their own copies; a PDF file gets every copy written out.
  int ownCopies = copies;
  if (printer.supportsMultipleCopies()) {
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    ownCopies = 1;
  }

  QPainter painter;
  if (!painter.begin(&printer)) FailPrinting(PrintingFailed(printer, QStringLiteral("the print job cannot be started")));
  bool firstSheet = true;
  auto printPage = [&](int index) {
    if (monitor.cancelled()) return false;
    if (!firstSheet && !printer.newPage()) return false;
    firstSheet = false;
    PaintPage(painter, format, pages.page(index), index + 1, pages.count());
    return true;
  };
  bool printed = true;
  if (collate) {
    for (int copy = 0; copy < ownCopies && printed; ++copy)
      for (int page = first; page <= last && printed; ++page) printed = printPage(page);
  } else {
    for (int page = first; page <= last && printed; ++page)
      for (int copy = 0; copy < ownCopies && printed; ++copy) printed = printPage(page);
  }
  if (!printed) {
    printer.abort();
    painter.end();
    if (monitor.cancelled()) FailCancelled();
    FailPrinting(PrintingFailed(printer, QStringLiteral("a new page cannot be started")));
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error || JobRefused(printer))
    FailPrinting(PrintingFailed(printer, QStringLiteral("the print job cannot be completed")));
}

}  // namespace rpe
