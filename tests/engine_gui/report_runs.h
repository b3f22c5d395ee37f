#pragma once
// Small report runs that feed a sink directly, as a job's run would.
#include <QStringList>
#include <functional>
#include <memory>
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

// A run that writes the whole report in its first step, as `body` does.
using WholeBody = std::function<void(rpe::ReportSink&, rpe::RunMonitor&)>;
inline rpe::ReportRun WholeRun(WholeBody body) {
  class Steps : public rpe::ReportSteps {
   public:
    Steps(WholeBody body, rpe::ReportSink& sink, rpe::RunMonitor& monitor)
        : body_(std::move(body)), sink_(sink), monitor_(monitor) {}
    bool step(int) override {
      body_(sink_, monitor_);
      return true;
    }

   private:
    WholeBody body_;
    rpe::ReportSink& sink_;
    rpe::RunMonitor& monitor_;
  };
  return [body](rpe::ReportSink& sink, rpe::RunMonitor& monitor) {
    return std::make_unique<Steps>(body, sink, monitor);
  };
}

// The title, one line of text, and a table of `rows` rows, a row a record;
// it reports each record read and stops when the monitor says so. With
// `failAt`, the run fails with a database error when it comes to that row.
inline rpe::ReportRun TableRun(const QString& title, int rows, int failAt = 0) {
  class Steps : public rpe::ReportSteps {
   public:
    Steps(QString title, int rows, int failAt, rpe::ReportSink& sink, rpe::RunMonitor& monitor)
        : title_(std::move(title)), rows_(rows), failAt_(failAt), sink_(sink), monitor_(monitor) {}
    bool step(int records) override {
      try {
        if (next_ == 0) {
          if (!sink_.begin(title_)) rpe::Fail(RPE_ERR_PRINT_FAILED, sink_.errorText());
          sink_.text(QStringLiteral("Orders of the year"));
          sink_.beginTable(kHeadings, {});
          next_ = 1;
        }
        for (int i = 0; i < records && next_ <= rows_; ++i, ++next_) {
          monitor_.progress(next_, next_);
          if (monitor_.cancelled()) rpe::FailCancelled();
          if (next_ == failAt_) rpe::Fail(RPE_ERR_DATABASE, QStringLiteral("Database went away"));
          sink_.row(RowCells(next_));
        }
        if (next_ <= rows_) return false;
        sink_.endTable();
        if (!sink_.finish()) rpe::Fail(RPE_ERR_PRINT_FAILED, sink_.errorText());
        return true;
      } catch (...) {
        sink_.abort();
        throw;
      }
    }

   private:
    QString title_;
    int rows_, failAt_, next_ = 0;
    rpe::ReportSink& sink_;
    rpe::RunMonitor& monitor_;
  };
  return [title, rows, failAt](rpe::ReportSink& sink, rpe::RunMonitor& monitor) {
    return std::make_unique<Steps>(title, rows, failAt, sink, monitor);
  };
}

inline rpe::ReportRun FailingRun(const QString& message) {
  return WholeRun([message](rpe::ReportSink& sink, rpe::RunMonitor&) {
    sink.begin(QStringLiteral("Failing"));
    sink.abort();
    rpe::Fail(RPE_ERR_DATABASE, message);
  });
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
