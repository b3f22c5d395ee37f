#include "engine/window/progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QProgressDialog>
#include <QScreen>
#include <algorithm>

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

// A count in the user's locale, always grouped by thousands (the C locale
// would leave two million as 2000000).
QString Count(qint64 n) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(n);
}

QString CountsText(qint64 read, qint64 selected) {
  return QStringLiteral("Records read: %1\nRecords selected: %2").arg(Count(read), Count(selected));
}

// Where the dialog stands: centred on the active window (the preview), or on
// the screen when there is none or it is smaller than the dialog (the panel,
// itself in the middle of the screen; Qt may not know where a frameless
// window was put).
QRect OwnerGeometry(const QSize& dialog) {
  const QWidget* owner = QApplication::activeWindow();
  if (owner && owner->width() >= dialog.width() && owner->height() >= dialog.height())
    return owner->frameGeometry();
  return QGuiApplication::primaryScreen()->availableGeometry();
}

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
  static constexpr qint64 kRoomyCount = 999999999;
  static constexpr int kTitleBarButtons = 8;  // icon, three buttons, margins: a line high each

  // Runs call this per record; the dialog is painted and its Cancel button
  // served only every kUpdateMs.
  void tick() {
    const qint64 now = clock_.elapsed();
    if (now < nextUpdate_) return;
    nextUpdate_ = now + kUpdateMs;
    if (!dialog_) open();
    dialog_->setLabelText(CountsText(read_, selected_));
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
    // The dialog takes its whole size before it shows, room for counts up to
    // a billion and for its caption in a title bar's bold font beside the
    // bar's icon and buttons, so that it neither grows nor moves later.
    dialog_->ensurePolished();
    dialog_->setLabelText(CountsText(kRoomyCount, kRoomyCount));
    QFont titleFont = dialog_->font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    dialog_->setMinimumWidth(std::min(metrics.horizontalAdvance(title_) + kTitleBarButtons * metrics.height(),
                                      dialog_->screen()->availableGeometry().width()));
    dialog_->resize(dialog_->sizeHint().expandedTo(dialog_->minimumSize()));
    dialog_->setLabelText(CountsText(read_, selected_));
    CentreWindow(dialog_.get(), OwnerGeometry(dialog_->size()));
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
