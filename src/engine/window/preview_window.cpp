#include "engine/window/preview_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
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

// The window's own runs report to the progress dialog (when the job has it)
// and to the window's progress counts, and stop on the window's Cancel button.
class WindowRunMonitor : public RunMonitor {
 public:
  WindowRunMonitor(PreviewWindow& window, bool dialog, const QString& title)
      : window_(window), dialog_(MakeProgressMonitor(dialog, title)) {
    clock_.start();
  }
  ~WindowRunMonitor() override { window_.showProgress(read_, selected_); }

  void progress(qint64 recordsRead, qint64 recordsSelected) override {
    read_ = recordsRead;
    selected_ = recordsSelected;
    dialog_->progress(recordsRead, recordsSelected);
    if (clock_.elapsed() < nextUpdate_) return;
    nextUpdate_ = clock_.elapsed() + 100;
    window_.showProgress(recordsRead, recordsSelected);
    if (window_.isVisible()) QCoreApplication::processEvents();
  }

  bool cancelled() override { return window_.cancelRequested() || dialog_->cancelled(); }

 private:
  PreviewWindow& window_;
  std::unique_ptr<RunMonitor> dialog_;
  QElapsedTimer clock_;
  qint64 nextUpdate_ = 100;
  qint64 read_ = 0, selected_ = 0;
};

QString WindowTitle(const PreviewRequest& request) {
  if (!request.title.isEmpty()) return request.title;
  if (!request.reportTitle.isEmpty()) return request.reportTitle;
  return QStringLiteral("Preview");
}

}  // namespace

PreviewWindow::PreviewWindow(const PreviewRequest& request)
    : request_(request), printer_(QPrinter::HighResolution), view_(new PageView(this)) {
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
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::layOut() {
  const PageFormat format = ReportPageFormat(printer_);
  auto pages = std::make_unique<PageStore>();
  PageSink sink(format, *pages);
  const Busy busy(*this);
  {
    const Running running(*this);
    WindowRunMonitor monitor(*this, request_.progressDialog, windowTitle());
    request_.run(sink, monitor);
  }
  // The view keeps drawing the old pages until the new ones are complete.
  format_ = format;
  pages_ = std::move(pages);
  view_->setPages(format_, pages_.get());
  updatePageLabel();
}

void PreviewWindow::zoom(int level) {
  if (!PageView::IsZoomLevel(level)) return;
  if (level == PageView::kFullSize) level = 100;
  view_->setZoom(level);
  if (!zoomBox_) return;
  int index = zoomBox_->findData(level);
  if (index < 0) {
    // A percentage the list lacks goes in its place among the others.
    index = zoomBox_->count();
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
  close();
  closed_ = true;
}

void PreviewWindow::showProgress(qint64 recordsRead, qint64 recordsSelected) {
  if (progressLabel_)
    progressLabel_->setText(
        QStringLiteral("Records read: %1, selected: %2").arg(recordsRead).arg(recordsSelected));
}

bool PreviewWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate)
    raiseEvent(RPE_ACTIVATE_PRINT_WINDOW_EVENT);
  else if (event->type() == QEvent::WindowDeactivate)
    raiseEvent(RPE_DEACTIVATE_PRINT_WINDOW_EVENT);
  return QMainWindow::event(event);
}

void PreviewWindow::showEvent(QShowEvent* event) {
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
    if (!raiseEvent(RPE_CLOSE_PRINT_WINDOW_EVENT)) {
      event->ignore();
      return;
    }
  }
  closed_ = true;
  event->accept();
}

bool PreviewWindow::raiseEvent(int eventId) {
  if (silent_ || !request_.onEvent) return true;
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
    pageLabel_ = new QLabel(bar_);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    bar_->addWidget(pageLabel_);
    addButton(QStringLiteral("nextPageButton"), QStringLiteral("Next page"),
              look->standardIcon(QStyle::SP_MediaSeekForward), &PreviewWindow::nextPage);
    addButton(QStringLiteral("lastPageButton"), QStringLiteral("Last page"),
              look->standardIcon(QStyle::SP_MediaSkipForward), &PreviewWindow::lastPage);
  }
  if (buttons.zoom) addZoomBox();
  if (buttons.print)
    addButton(QStringLiteral("printButton"), QStringLiteral("Print"), {}, &PreviewWindow::print);
  if (buttons.printSetup)
    addButton(QStringLiteral("printSetupButton"), QStringLiteral("Print Setup"), {},
              &PreviewWindow::printSetup);
  if (buttons.exportButton)
    addButton(QStringLiteral("exportButton"), QStringLiteral("Export"), {},
              &PreviewWindow::exportReport);
  if (buttons.refresh)
    addButton(QStringLiteral("refreshButton"), QStringLiteral("Refresh"),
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
  connect(zoomBox_, &QComboBox::activated, this,
          [this](int index) { view_->setZoom(zoomBox_->itemData(index).toInt()); });
  bar_->addWidget(zoomBox_);
}

void PreviewWindow::setRunning(bool running) {
  running_ = running;
  if (running) cancelRequested_ = false;
  if (!bar_) return;
  for (QAction* action : bar_->actions()) {
    action->setEnabled(action == cancelAction_ ? running : !running);
  }
}

void PreviewWindow::updatePageLabel() {
  if (pageLabel_)
    pageLabel_->setText(
        QStringLiteral("Page %1 of %2").arg(view_->currentPage() + 1).arg(view_->pageCount()));
}

void PreviewWindow::firstPage() { view_->showPage(0); }
void PreviewWindow::previousPage() { view_->showPage(view_->currentPage() - 1); }
void PreviewWindow::nextPage() { view_->showPage(view_->currentPage() + 1); }
void PreviewWindow::lastPage() { view_->showPage(view_->pageCount() - 1); }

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
    request.copies = printer_.copyCount();
    request.collation = printer_.collateCopies() ? 1 : 0;
    if (printer_.printRange() == QPrinter::PageRange) {
      request.startPage = printer_.fromPage();
      request.stopPage = printer_.toPage();
    }
    PrintReportOn(printer_, request, monitor);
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
    request_.run(*sink, monitor);
  });
}

void PreviewWindow::printSetup() {
  const QPageLayout layout = printer_.pageLayout();
  const int resolution = printer_.resolution();
  const Busy busy(*this);
  QPrintDialog dialog(&printer_, this);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  // The pages to choose from are the report's, and the dialog only sets up
  // the next Print: it confirms, it does not print.
  dialog.setMinMax(1, std::max(view_->pageCount(), 1));
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  if (dialog.exec() != QDialog::Accepted || silent_) return;
  printerSetUp_ = true;
  // The pages show what will print: another paper means laying them out anew.
  if (!printer_.pageLayout().isEquivalentTo(layout) || printer_.resolution() != resolution)
    refresh();
}

void PreviewWindow::refresh() {
  runAction(QStringLiteral("Refresh"), [this] { layOut(); });
}

void PreviewWindow::cancelRun() { cancelRequested_ = true; }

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

void PreviewWindow::closeWindow() { close(); }

void PreviewWindow::search() {
  const QString needle = searchBox_->text().trimmed();
  const int count = view_->pageCount();
  if (needle.isEmpty() || count == 0) return;
  // A new text is looked for from the page in sight, the same one again from the next.
  const int start = view_->currentPage() + (needle == lastFound_ ? 1 : 0);
  for (int step = 0; step < count; ++step) {
    const int index = (start + step) % count;
    const QStringList texts = PageTexts(format_, pages_->page(index), index + 1, count);
    if (texts.join(QLatin1Char(' ')).contains(needle, Qt::CaseInsensitive)) {
      lastFound_ = needle;
      view_->showPage(index);
      return;
    }
  }
  lastFound_.clear();
  statusBar()->showMessage(QStringLiteral("\"%1\" was not found").arg(needle), 5000);
}

}  // namespace rpe
