#include "engine/window/preview_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <climits>
#include <new>

#include "engine/output/html_sink.h"
#include "engine/output/page_sink.h"
#include "engine/output/page_text.h"
#include "engine/output/printer.h"
#include "engine/report/engine_error.h"
#include "engine/window/page_view.h"
#include "engine/window/progress.h"
#include "rpe.h"

namespace rpe {

namespace {

constexpr int kPercentLevels[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
// The reading in the event loop goes on in slices short enough for the
// window to answer at once, longer while the user waits for a page.
constexpr int kRecordsPerStep = 32;
constexpr qint64 kSliceMs = 20;
constexpr qint64 kWaitingSliceMs = 100;
// A page a little ahead of the reading comes without a dialog flashing up;
// the last page is always a wait.
constexpr qint64 kWaitDialogAfterMs = 250;
// Reading on waits for the first page to be painted, as the reading would
// hold up the paint; a window that is not painted (all covered) reads on after this.
constexpr int kFirstPaintMs = 200;
const char* const kCancelledText = "Reading cancelled: the pages show the records read until then";

// The job's own title wins over the report's, and a fixed word stands in when both are empty.
QString WindowTitle(const PreviewRequest& request) {
  if (!request.title.isEmpty()) return request.title;
  if (!request.reportTitle.isEmpty()) return request.reportTitle;
  return QStringLiteral("Preview");
}

}  // namespace

// The window's own runs report to the progress dialog (when the job has it)
// and to the window's progress counts, and stop on the window's Cancel
// button. A run read on in the event loop only counts: the window shows the
// counts after each slice.
class PreviewWindow::WindowRunMonitor : public RunMonitor {
 public:
  WindowRunMonitor(PreviewWindow& window, bool dialog, const QString& title)
      : window_(window), dialog_(MakeProgressMonitor(dialog, title)) {
    clock_.start();
  }
  // Updates are throttled, so the last counts may not have been shown yet.
  ~WindowRunMonitor() override { window_.showProgress(read_, selected_); }

  void progress(qint64 recordsRead, qint64 recordsSelected) override {
    read_ = recordsRead;
    selected_ = recordsSelected;
    if (!dialog_) return;
    dialog_->progress(recordsRead, recordsSelected);
    if (clock_.elapsed() < nextUpdate_) return;
    nextUpdate_ = clock_.elapsed() + 100;
    window_.showProgress(recordsRead, recordsSelected);
    if (window_.isVisible()) QCoreApplication::processEvents();
  }

  bool cancelled() override { return window_.cancelRequested() || (dialog_ && dialog_->cancelled()); }

  // From now on the run is read on in the event loop.
  void readInEventLoop() { dialog_.reset(); }
  qint64 read() const { return read_; }
  qint64 selected() const { return selected_; }

 private:
  PreviewWindow& window_;
  std::unique_ptr<RunMonitor> dialog_;
  QElapsedTimer clock_;
  qint64 nextUpdate_ = 100;
  qint64 read_ = 0, selected_ = 0;
};

PreviewWindow::PreviewWindow(const PreviewRequest& request)
    : request_(request),
      reader_(new QTimer(this)),
      view_(new PageView(this)) {
  setObjectName(QStringLiteral("previewWindow"));
  // Whether the program ends with this window is the program's decision.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(WindowTitle(request));
  setCentralWidget(view_);
  // The pages take the keys a reader expects: the arrows and Page Up and
  // Down scroll them; Ctrl+Home and Ctrl+End go to the first and last page.
  view_->setFocusPolicy(Qt::StrongFocus);
  view_->setFocus();
  const auto shortcut = [this](const QKeySequence& keys, void (PreviewWindow::*slot)()) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), &PreviewWindow::firstPage);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), &PreviewWindow::lastPage);
  shortcut(QKeySequence::ZoomIn, &PreviewWindow::zoomIn);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &PreviewWindow::zoomIn);
  shortcut(QKeySequence::ZoomOut, &PreviewWindow::zoomOut);
  if (request.buttons.visible) buildButtonBar();
  connect(view_, &PageView::currentPageChanged, this, &PreviewWindow::updatePageLabel);
  reader_->setInterval(0);
  connect(reader_, &QTimer::timeout, this, &PreviewWindow::readOn);
  // Once the painted page is on the screen, not while it is painted.
  connect(view_, &PageView::pagesPainted, this, &PreviewWindow::startReading, Qt::QueuedConnection);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::layOut() {
  stopReading(QString());
  // Until the printer is known the pages are laid out on the paper of none,
  // and again on its own when that differs (startReading).
  const PageFormat format = printer_ ? ReportPageFormat(*printer_) : PrinterlessPageFormat();
  auto pages = std::make_unique<PageStore>();
  auto sink = std::make_unique<PageSink>(format, *pages);
  auto monitor = std::make_unique<WindowRunMonitor>(*this, request_.progressDialog, windowTitle());
  const Busy busy(*this);
  std::unique_ptr<ReportSteps> steps;
  bool complete = false;
  {
    const Running running(*this);
    steps = request_.run(*sink, *monitor);
    while (!complete && pages->count() == 0) complete = steps->step(kRecordsPerStep);
  }
  // The view keeps drawing the old pages until the first new one is there.
  // The status bar comes with its first message.
  if (auto* bar = findChild<QStatusBar*>()) bar->clearMessage();
  format_ = format;
  pages_ = std::move(pages);
  view_->setPages(format_, pages_.get(), complete);
  monitor->readInEventLoop();
  showProgress(monitor->read(), monitor->selected());
  if (!complete) {
    sink_ = std::move(sink);
    monitor_ = std::move(monitor);
    steps_ = std::move(steps);
    QTimer::singleShot(kFirstPaintMs, this, &PreviewWindow::startReading);
  }
  updateButtons();
  updatePageLabel();
}

void PreviewWindow::startReading() {
  if (!printer_ && !running_) {
    if (ReportPageFormat(printer()) != format_) return refresh();
  }
  if (steps_ && !reader_->isActive()) reader_->start();
}

QPrinter& PreviewWindow::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void PreviewWindow::readOn() {
  if (!steps_ || running_ || busy_ > 0) return;
  QElapsedTimer clock;
  clock.start();
  const qint64 slice = waitingFor_ >= 0 ? kWaitingSliceMs : kSliceMs;
  QString stopped;
  bool complete = false;
  try {
    while (!complete && clock.elapsed() < slice) complete = steps_->step(kRecordsPerStep);
  } catch (const EngineError& error) {
    stopped = error.code() == RPE_ERR_CANCELLED
                  ? QString::fromLatin1(kCancelledText)
                  : QStringLiteral("Reading stopped: %1; the pages show the records read until then").arg(error.text());
  } catch (const std::bad_alloc&) {
    stopped = QStringLiteral("Reading stopped: not enough memory; the pages show the records read until then");
  }
  showProgress(monitor_->read(), monitor_->selected());
  if (complete || !stopped.isEmpty()) {
    endReading(stopped);
    return;
  }
  view_->pagesAdded(false);
  updatePageLabel();
  updateWaiting();
}

void PreviewWindow::stopReading(const QString& message) {
  if (!steps_) return;
  // Steps that did not fail leave the sink to be ended here.
  sink_->abort();
  endReading(message);
}

void PreviewWindow::endReading(const QString& message) {
  reader_->stop();
  steps_.reset();
  monitor_.reset();
  sink_.reset();
  if (!message.isEmpty()) statusBar()->showMessage(message);
  view_->pagesAdded(true);
  if (waitingFor_ >= 0) view_->showPage(waitingFor_);
  waitingFor_ = -1;
  updateWaiting();
  updateButtons();
  updatePageLabel();
}

void PreviewWindow::goToPage(int index) {
  if (index >= view_->pageCount() && isReading()) {
    waitingFor_ = index;
    waitClock_.start();
    updateWaiting();
    return;
  }
  view_->showPage(index);
}

// While the user waits for a page, a progress dialog says how far the reading has come.
void PreviewWindow::updateWaiting() {
  if (waitingFor_ >= 0 && waitingFor_ < view_->pageCount()) {
    view_->showPage(waitingFor_);
    waitingFor_ = -1;
  }
  if (waitingFor_ < 0) {
    if (waitDialog_) waitDialog_->deleteLater();
    waitDialog_ = nullptr;
    return;
  }
  if (!waitDialog_ && waitingFor_ != INT_MAX && waitClock_.elapsed() < kWaitDialogAfterMs) return;
  if (!waitDialog_) {
    waitDialog_ = new QProgressDialog(this);
    waitDialog_->setObjectName(QStringLiteral("waitDialog"));
    waitDialog_->setWindowTitle(windowTitle());
    waitDialog_->setWindowModality(Qt::WindowModal);
    waitDialog_->setCancelButtonText(QStringLiteral("Cancel"));
    waitDialog_->setRange(0, 0);
    waitDialog_->setAutoClose(false);
    waitDialog_->setAutoReset(false);
    connect(waitDialog_, &QProgressDialog::canceled, this, &PreviewWindow::cancelRun);
    waitDialog_->show();
  }
  const QString target = waitingFor_ == INT_MAX ? QStringLiteral("the last page")
                                                 : QStringLiteral("page %1").arg(waitingFor_ + 1);
  waitDialog_->setLabelText(QStringLiteral("Reading on to %1\nPages so far: %2, records read: %3")
                                .arg(target)
                                .arg(view_->pageCount())
                                .arg(monitor_ ? monitor_->read() : 0));
}

void PreviewWindow::zoom(int level) {
  if (!PageView::IsZoomLevel(level)) return;
  // The list holds full size as 100; looking for 0 would add a "0%" entry.
  if (level == PageView::kFullSize) level = 100;
  view_->setZoom(level);
  if (!zoomBox_) return;
  int index = zoomBox_->findData(level);
  if (index < 0) {
    // A percentage the list lacks goes in its place among the others.
    index = zoomBox_->count();
    // The fitted entries hold 2 and 1, less than any percentage, so they stay in front. For 110
    // the first larger entry is 125, and the new one goes between 100 and 125.
    for (int i = 0; i < zoomBox_->count(); ++i) {
      if (zoomBox_->itemData(i).toInt() > level) {
        index = i;
        break;
      }
    }
    zoomBox_->insertItem(index, QStringLiteral("%1%").arg(level), level);
  }
  const QSignalBlocker blocker(zoomBox_);
  zoomBox_->setCurrentIndex(index);
}

void PreviewWindow::closeWithoutAsking() {
  silent_ = true;
  cancelRequested_ = true;
  if (!running_) stopReading(QString());
  close();
  closed_ = true;
}

QString PreviewWindow::message() const {
  const auto* bar = findChild<QStatusBar*>();
  return bar ? bar->currentMessage() : QString();
}

void PreviewWindow::showProgress(qint64 recordsRead, qint64 recordsSelected) {
  if (progressLabel_)
    progressLabel_->setText(
        QStringLiteral("Records read: %1, selected: %2").arg(recordsRead).arg(recordsSelected));
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pageBox_ && event->type() == QEvent::FocusOut) {
    pageBox_->setModified(false);
    updatePageLabel();
  }
  return QMainWindow::eventFilter(watched, event);
}

// The job's answer to these two events is ignored; only closing can be refused.
bool PreviewWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate)
    raiseEvent(RPE_ACTIVATE_PRINT_WINDOW_EVENT);
  else if (event->type() == QEvent::WindowDeactivate)
    raiseEvent(RPE_DEACTIVATE_PRINT_WINDOW_EVENT);
  return QMainWindow::event(event);
}

void PreviewWindow::showEvent(QShowEvent* event) {
  // A window that was closed and is shown again counts as open.
  closed_ = false;
  QMainWindow::showEvent(event);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  if (!silent_) {
    if (running_) {
      // The run is stopped first; closing then is the user's next step.
      cancelRequested_ = true;
      event->ignore();
      return;
    }
    // The pages read so far stay, should the window be kept open.
    stopReading(QString::fromLatin1(kCancelledText));
    if (!raiseEvent(RPE_CLOSE_PRINT_WINDOW_EVENT)) {
      event->ignore();
      return;
    }
  }
  closed_ = true;
  event->accept();
}

bool PreviewWindow::raiseEvent(int eventId) {
  // True means go ahead, so without a handler the window closes freely.
  if (silent_ || !request_.onEvent) return true;
  // The handler may call ClosePreview() on this very window, which must then outlive the call.
  const Busy busy(*this);
  return request_.onEvent(eventId);
}

void PreviewWindow::buildButtonBar() {
  bar_ = addToolBar(QStringLiteral("Buttons"));
  bar_->setObjectName(QStringLiteral("buttonBar"));
  bar_->setMovable(false);
  bar_->setFloatable(false);
  bar_->toggleViewAction()->setEnabled(false);

  const WindowButtons& buttons = request_.buttons;
  QStyle* look = style();
  if (buttons.navigation) {
    addButton(QStringLiteral("firstPageButton"), QStringLiteral("First page"),
              look->standardIcon(QStyle::SP_MediaSkipBackward), &PreviewWindow::firstPage);
    addButton(QStringLiteral("previousPageButton"), QStringLiteral("Previous page"),
              look->standardIcon(QStyle::SP_MediaSeekBackward), &PreviewWindow::previousPage);
    addPageBox();
    addButton(QStringLiteral("nextPageButton"), QStringLiteral("Next page"),
              look->standardIcon(QStyle::SP_MediaSeekForward), &PreviewWindow::nextPage);
    addButton(QStringLiteral("lastPageButton"), QStringLiteral("Last page"),
              look->standardIcon(QStyle::SP_MediaSkipForward), &PreviewWindow::lastPage);
  }
  if (buttons.zoom) addZoomBox();
  if (buttons.print)
    runActions_ << addButton(QStringLiteral("printButton"), QStringLiteral("Print"), {}, &PreviewWindow::print);
  if (buttons.printSetup)
    runActions_ << addButton(QStringLiteral("printSetupButton"), QStringLiteral("Print Setup"), {},
                             &PreviewWindow::printSetup);
  if (buttons.exportButton)
    runActions_ << addButton(QStringLiteral("exportButton"), QStringLiteral("Export"), {},
                             &PreviewWindow::exportReport);
  if (buttons.refresh)
    runActions_ << addButton(QStringLiteral("refreshButton"), QStringLiteral("Refresh"),
                             look->standardIcon(QStyle::SP_BrowserReload), &PreviewWindow::refresh);
  if (buttons.search) {
    searchBox_ = new QLineEdit(bar_);
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setPlaceholderText(QStringLiteral("Search"));
    searchBox_->setMaximumWidth(searchBox_->fontMetrics().averageCharWidth() * 24);
    connect(searchBox_, &QLineEdit::returnPressed, this, &PreviewWindow::search);
    bar_->addWidget(searchBox_);
    addButton(QStringLiteral("searchButton"), QStringLiteral("Find Next"), {},
              &PreviewWindow::search);
  }
  if (buttons.cancel)
    cancelAction_ = addButton(QStringLiteral("cancelButton"), QStringLiteral("Cancel"), {},
                              &PreviewWindow::cancelRun);
  if (buttons.close)
    addButton(QStringLiteral("closeButton"), QStringLiteral("Close"), {},
              &PreviewWindow::closeWindow);
  if (buttons.progress) {
    progressLabel_ = new QLabel(bar_);
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    bar_->addWidget(progressLabel_);
  }
  setRunning(false);
}

QAction* PreviewWindow::addButton(const QString& name, const QString& text, const QIcon& icon,
                                  void (PreviewWindow::*slot)()) {
  QAction* action = bar_->addAction(icon, text);
  action->setObjectName(name);
  action->setToolTip(text);
  // The action and its tool button are separate objects; both get the name, so either can be found
  // by it.
  bar_->widgetForAction(action)->setObjectName(name);
  connect(action, &QAction::triggered, this, slot);
  return action;
}

void PreviewWindow::addZoomBox() {
  zoomBox_ = new QComboBox(bar_);
  zoomBox_->setObjectName(QStringLiteral("zoomBox"));
  zoomBox_->setToolTip(QStringLiteral("Zoom"));
  zoomBox_->addItem(QStringLiteral("Whole page"), int(PageView::kWholePage));
  zoomBox_->addItem(QStringLiteral("Page width"), int(PageView::kPageWidth));
  for (int percent : kPercentLevels) zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent);
  zoomBox_->setCurrentIndex(zoomBox_->findData(view_->zoom()));
  // activated comes from the user's choice and not from setCurrentIndex(), so zoom() can update
  // the box without setting the view again.
  connect(zoomBox_, &QComboBox::activated, this,
          [this](int index) { view_->setZoom(zoomBox_->itemData(index).toInt()); });
  bar_->addWidget(zoomBox_);
}

// The page shown, which the user may type over to go to another.
void PreviewWindow::addPageBox() {
  bar_->addWidget(new QLabel(QStringLiteral("Page"), bar_));
  pageBox_ = new QLineEdit(bar_);
  pageBox_->setObjectName(QStringLiteral("pageBox"));
  pageBox_->setToolTip(QStringLiteral("Go to page"));
  pageBox_->setValidator(new QIntValidator(1, INT_MAX, pageBox_));
  pageBox_->setAlignment(Qt::AlignRight);
  const QFontMetrics metrics = pageBox_->fontMetrics();
  pageBox_->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("0000000")) + metrics.averageCharWidth() * 2);
  connect(pageBox_, &QLineEdit::returnPressed, this, [this] {
    const int page = pageBox_->text().toInt();
    view_->setFocus();  // the box shows the page in sight again (eventFilter)
    goToPage(page - 1);
  });
  // Whatever was typed, a box left gives way to the page in sight; Qt tells
  // of leaving only after a number it takes.
  pageBox_->installEventFilter(this);
  bar_->addWidget(pageBox_);
  pageLabel_ = new QLabel(bar_);
  pageLabel_->setObjectName(QStringLiteral("pageLabel"));
  bar_->addWidget(pageLabel_);
}

void PreviewWindow::setRunning(bool running) {
  running_ = running;
  if (running) cancelRequested_ = false;
  updateButtons();
}

void PreviewWindow::updateButtons() {
  if (!bar_) return;
  const bool reading = isReading();
  for (QAction* action : bar_->actions()) {
    if (action == cancelAction_)
      action->setEnabled(running_ || reading);
    else
      action->setEnabled(!running_ && !(reading && runActions_.contains(action)));
  }
}

// "Page 3 of 37+" while more pages may come.
void PreviewWindow::updatePageLabel() {
  if (!pageLabel_) return;
  if (!pageBox_->isModified()) pageBox_->setText(QString::number(view_->currentPage() + 1));
  pageLabel_->setText(QStringLiteral("of %1%2").arg(view_->pageCount()).arg(isReading() ? "+" : ""));
}

void PreviewWindow::firstPage() { goToPage(0); }
void PreviewWindow::previousPage() { goToPage(view_->currentPage() - 1); }
void PreviewWindow::nextPage() { goToPage(view_->currentPage() + 1); }
void PreviewWindow::lastPage() { goToPage(INT_MAX); }

void PreviewWindow::runAction(const QString& action, const std::function<void()>& body) {
  const Busy busy(*this);
  QString failure;
  try {
    body();
    return;
  } catch (const EngineError& error) {
    if (error.code() == RPE_ERR_CANCELLED) return;
    failure = error.text();
  } catch (const std::bad_alloc&) {
    failure = QStringLiteral("Not enough memory to run the report");
  }
  if (!silent_) QMessageBox::warning(this, action, failure);
}

void PreviewWindow::print() {
  runAction(QStringLiteral("Print"), [this] {
    PrintRequest request;
    request.title = windowTitle();
    request.run = request_.run;
    const Running running(*this);
    WindowRunMonitor monitor(*this, request_.progressDialog, windowTitle());
    if (!printerSetUp_) {
      PrintReport(request, monitor);
      return;
    }
    // What the print-setup dialog chose: its printer, copies and pages.
    QPrinter& chosen = printer();
    request.copies = chosen.copyCount();
    request.collation = chosen.collateCopies() ? 1 : 0;
    if (chosen.printRange() == QPrinter::PageRange) {
      request.startPage = chosen.fromPage();
      request.stopPage = chosen.toPage();
    }
    PrintReportOn(chosen, request, monitor);
  });
}

void PreviewWindow::exportReport() {
  const Busy busy(*this);
  const QString fileName =
      QFileDialog::getSaveFileName(this, QStringLiteral("Export"), QString(),
                                   QStringLiteral("HTML files (*.html *.htm);;All files (*)"));
  if (fileName.isEmpty() || silent_) return;
  runAction(QStringLiteral("Export"), [this, &fileName] {
    const std::unique_ptr<ReportSink> sink =
        request_.exportSink ? request_.exportSink(fileName) : std::make_unique<HtmlSink>(fileName);
    const Running running(*this);
    WindowRunMonitor monitor(*this, request_.progressDialog, windowTitle());
    RunToEnd(request_.run, *sink, monitor);
  });
}

void PreviewWindow::printSetup() {
  const Busy busy(*this);
  QPrintDialog dialog(&printer(), this);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  // The pages to choose from are the report's, and the dialog only sets up
  // the next Print: it confirms, it does not print.
  dialog.setMinMax(1, std::max(view_->pageCount(), 1));
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  if (dialog.exec() != QDialog::Accepted || silent_) return;
  printerSetUp_ = true;
  // The pages show what will print: another paper means laying them out anew.
  if (ReportPageFormat(printer()) != format_) refresh();
}

void PreviewWindow::refresh() {
  runAction(QStringLiteral("Refresh"), [this] { layOut(); });
}

void PreviewWindow::cancelRun() {
  cancelRequested_ = true;
  if (!running_) stopReading(QString::fromLatin1(kCancelledText));
}

void PreviewWindow::zoomIn() {
  const int shown = view_->percent();
  for (const int percent : kPercentLevels)
    if (percent > shown) return zoom(percent);
}

void PreviewWindow::zoomOut() {
  const int shown = view_->percent();
  for (auto it = std::rbegin(kPercentLevels); it != std::rend(kPercentLevels); ++it)
    if (*it < shown) return zoom(*it);
}

// Goes through closeEvent(), so the job can still refuse.
void PreviewWindow::closeWindow() { close(); }

// Looks at each page once, wrapping past the end, and shows the first that contains the text,
// whatever its case. Repeating a search on the last of 5 pages starts at 5 % 5, page 0, and comes
// to the current page last, so a sole match is found again.
void PreviewWindow::search() {
  const QString needle = searchBox_->text().trimmed();
  const int count = view_->pageCount();
  if (needle.isEmpty() || count == 0) return;
  // A new text is looked for from the page in sight, the same one again from the next.
  const int start = view_->currentPage() + (needle == lastFound_ ? 1 : 0);
  for (int step = 0; step < count; ++step) {
    const int index = (start + step) % count;
    const QStringList texts = PageTexts(format_, pages_->page(index), index + 1, count);
    // The page's texts are joined with spaces, so a phrase can match across neighbouring pieces.
    if (texts.join(QLatin1Char(' ')).contains(needle, Qt::CaseInsensitive)) {
      lastFound_ = needle;
      view_->showPage(index);
      return;
    }
  }
  // After a miss, the next search starts at the current page again, even for the same text.
  lastFound_.clear();
  statusBar()->showMessage(QStringLiteral("\"%1\" was not found").arg(needle), 5000);
}

}  // namespace rpe
