#include "engine/window/progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include "engine/window/display.h"

namespace rpe {

namespace {

// Without a dialog a run still serves the event loop now and then, so that
// the end of the session (SIGTERM and the like) reaches the program while a
// long report is being written, as it does through the dialog.
class SilentMonitor : public RunMonitor {
 public:
  SilentMonitor() { clock_.start(); }
  void progress(qint64, qint64) override { serve(); }
  bool cancelled() override {
    serve();
    return false;
  }

 private:
  static constexpr int kCallsPerLook = 256;  // the clock is not asked per record
  static constexpr qint64 kServeMs = 100;

  void serve() {
    if (++calls_ % kCallsPerLook != 0 || clock_.elapsed() < nextServe_) return;
    nextServe_ = clock_.elapsed() + kServeMs;
    QCoreApplication::processEvents();
  }

  QElapsedTimer clock_;
  qint64 nextServe_ = kServeMs;
  unsigned calls_ = 0;
};

class DialogMonitor : public RunMonitor {
 public:
  DialogMonitor(const QString& title, std::chrono::milliseconds showAfter)
      : title_(title.isEmpty() ? QStringLiteral("Progress") : title),
        nextUpdate_(showAfter.count()) {
    clock_.start();
  }

  void progress(qint64 recordsRead, qint64 recordsSelected) override {
    read_ = recordsRead;
    selected_ = recordsSelected;
    tick();
  }

  bool cancelled() override {
    if (dialog_) tick();  // the dialog comes with the progress, not with the question
    return cancelled_;
  }

 private:
  static constexpr qint64 kUpdateMs = 100;

  // Runs call this per record; the dialog is painted and its Cancel button
  // served only every kUpdateMs.
  void tick() {
    const qint64 now = clock_.elapsed();
    if (now < nextUpdate_) return;
    nextUpdate_ = now + kUpdateMs;
    if (!dialog_) open();
    dialog_->setLabelText(
        QStringLiteral("Records read: %1\nRecords selected: %2").arg(read_).arg(selected_));
    QCoreApplication::processEvents();
  }

  void open() {
    dialog_ = std::make_unique<QProgressDialog>();
    dialog_->setObjectName(QStringLiteral("progressDialog"));
    dialog_->setWindowTitle(title_);
    dialog_->setCancelButtonText(QStringLiteral("Cancel"));
    dialog_->setRange(0, 0);  // the number of records is not known ahead
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setWindowModality(Qt::NonModal);
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
    dialog_->show();
  }

  QString title_;
  QElapsedTimer clock_;
  qint64 nextUpdate_;
  qint64 read_ = 0, selected_ = 0;
  bool cancelled_ = false;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace

std::unique_ptr<RunMonitor> MakeProgressMonitor(bool enabled, const QString& title,
                                                std::chrono::milliseconds showAfter) {
  if (!enabled || !CanShowWindows()) return std::make_unique<SilentMonitor>();
  return std::make_unique<DialogMonitor>(title, showAfter);
}

}  // namespace rpe
