#pragma once
// Small report runs that feed a sink directly, as a job's run would.
#include <QStringList>

#include "engine/window/window_options.h"

namespace engine_gui_test {

inline const QStringList kHeadings{"Id", "Customer", "Amount"};

inline QStringList RowCells(int n) {
  return {QString::number(n), QStringLiteral("Customer %1").arg(n),
          QString::number(n * 10) + ".00"};
}

// The title, one line of text, and a table of `rows` rows; it reports each
// record read and stops when the monitor says so.
inline rpe::ReportRun TableRun(const QString& title, int rows) {
  return [title, rows](rpe::ReportSink& sink, rpe::RunMonitor& monitor, QString* error) {
    if (!sink.begin(title)) {
      *error = sink.errorText();
      return false;
    }
    sink.text(QStringLiteral("Orders of the year"));
    sink.beginTable(kHeadings, {});
    for (int n = 1; n <= rows; ++n) {
      monitor.progress(n, n);
      if (monitor.cancelled()) {
        sink.abort();
        *error = QStringLiteral("Cancelled");
        return false;
      }
      sink.row(RowCells(n));
    }
    sink.endTable();
    if (!sink.finish()) {
      *error = sink.errorText();
      return false;
    }
    return true;
  };
}

inline rpe::ReportRun FailingRun(const QString& message) {
  return [message](rpe::ReportSink& sink, rpe::RunMonitor&, QString* error) {
    sink.begin(QStringLiteral("Failing"));
    sink.abort();
    *error = message;
    return false;
  };
}

}  // namespace engine_gui_test
