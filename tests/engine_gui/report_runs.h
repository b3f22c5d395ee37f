#pragma once
// Small report runs that feed a sink directly, as a job's run would.
#include <QStringList>
#include <functional>
#include <optional>

#include "engine/report/engine_error.h"
#include "engine/window/window_options.h"
#include "rpe.h"

namespace engine_gui_test {

inline const QStringList kHeadings{"Id", "Customer", "Amount"};

inline QStringList RowCells(int n) {
  return {QString::number(n), QStringLiteral("Customer %1").arg(n),
          QString::number(n * 10) + ".00"};
}

// The title, one line of text, and a table of `rows` rows; it reports each
// record read and stops when the monitor says so.
inline rpe::ReportRun TableRun(const QString& title, int rows) {
  return [title, rows](rpe::ReportSink& sink, rpe::RunMonitor& monitor) {
    if (!sink.begin(title)) rpe::Fail(RPE_ERR_PRINT_FAILED, sink.errorText());
    sink.text(QStringLiteral("Orders of the year"));
    sink.beginTable(kHeadings, {});
    for (int n = 1; n <= rows; ++n) {
      monitor.progress(n, n);
      if (monitor.cancelled()) {
        sink.abort();
        rpe::FailCancelled();
      }
      sink.row(RowCells(n));
    }
    sink.endTable();
    if (!sink.finish()) rpe::Fail(RPE_ERR_PRINT_FAILED, sink.errorText());
  };
}

inline rpe::ReportRun FailingRun(const QString& message) {
  return [message](rpe::ReportSink& sink, rpe::RunMonitor&) {
    sink.begin(QStringLiteral("Failing"));
    sink.abort();
    rpe::Fail(RPE_ERR_DATABASE, message);
  };
}

// The failure that `call` ends with; nullopt when it succeeds.
inline std::optional<rpe::EngineError> FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const rpe::EngineError& failure) {
    return failure;
  }
  return std::nullopt;
}

}  // namespace engine_gui_test
