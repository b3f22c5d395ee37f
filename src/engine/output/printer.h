#pragma once
#include <QString>

#include "engine/output/page_format.h"
#include "engine/output/report_run.h"

class QPrinter;

namespace rpe {

struct PrintRequest {
  QString title;
  int copies = 1;
  int startPage = 0, stopPage = 0;  // 0: from the first / to the last page
  int collation = 2;                // 0 uncollated, 1 collated, 2 the printer's default
  QString outputFileName;           // empty: the printer itself
  ReportRun run;
};

// Prints on the default CUPS destination. Fails with RPE_ERR_PRINT_FAILED
// when there is no usable printer or printing fails, with RPE_ERR_CANCELLED
// when the user cancelled, and as the run does when the run fails. PRINTER or
// LPDEST in the environment name another queue, CUPS_SERVER another server;
// with an output file name, prints to that PDF file instead.
void PrintReport(const PrintRequest& request, RunMonitor& monitor);

// Prints on a printer already set up (a print queue, or a PDF file), at its
// page layout; fails as above, also when that destination does not exist.
void PrintReportOn(QPrinter& printer, const PrintRequest& request, RunMonitor& monitor);

// The page format a report is laid out in for this printer; widens the
// printer's margins to a readable minimum first.
PageFormat ReportPageFormat(QPrinter& printer);

// The page format of a printer without a print queue (A4, high resolution),
// known without asking the print system.
PageFormat PrinterlessPageFormat();

}  // namespace rpe
