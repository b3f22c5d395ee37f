#pragma once
#include <QMainWindow>
#include <QElapsedTimer>
#include <QPrinter>
#include <functional>
#include <memory>

#include "engine/output/page_format.h"
#include "engine/output/page_store.h"
#include "engine/output/report_run.h"
#include "engine/window/window_options.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QTimer;
class QToolBar;

namespace rpe {

class PageView;

// The engine's preview window: the report's pages as they would print, under
// a button bar with the parts the job switched on.
class PreviewWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit PreviewWindow(const PreviewRequest& request);
  ~PreviewWindow() override;

  // Runs the report into new pages (again) and shows them once the first
  // is laid out, the job's progress dialog serving until then; the rest is
  // read in the event loop while the user reads (isReading). A failure
  // before the first page (an EngineError) leaves the pages shown before;
  // one after it stops the reading and is told in the window.
  void layOut();
  bool isReading() const { return steps_ != nullptr; }
  void zoom(int level);
  // Closes the window without raising the close event, stopping a run.
  void closeWithoutAsking();
  // Whether the window has been closed, by the user or by closeWithoutAsking.
  bool isClosed() const { return closed_; }
  // Whether one of the window's handlers is under way (answering an event,
  // running the report, showing a dialog): it must not be deleted now.
  bool isBusy() const { return busy_ > 0; }

  // For the window's own runs.
  void showProgress(qint64 recordsRead, qint64 recordsSelected);
  // The message under the pages; the reading's end, or why it stopped.
  QString message() const;
  bool cancelRequested() const { return cancelRequested_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // While it lives the window is busy (see isBusy).
  class Busy {
   public:
    explicit Busy(PreviewWindow& window) : window_(window) { ++window_.busy_; }
    ~Busy() { --window_.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    PreviewWindow& window_;
  };
  // While it lives the window's report runs: the bar offers Cancel only.
  class Running {
   public:
    explicit Running(PreviewWindow& window) : window_(window) { window_.setRunning(true); }
    ~Running() { window_.setRunning(false); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    PreviewWindow& window_;
  };

  class WindowRunMonitor;

  void buildButtonBar();
  QAction* addButton(const QString& name, const QString& text, const QIcon& icon,
                     void (PreviewWindow::*slot)());
  void addZoomBox();
  void addPageBox();
  bool raiseEvent(int eventId);
  // Does what a button asks; a failure is shown under `action`'s caption,
  // unless the user cancelled it or the window is closing.
  void runAction(const QString& action, const std::function<void()>& body);
  void setRunning(bool running);
  // Print, export, refresh and print setup wait for the reading; Cancel is
  // there only for a run.
  void updateButtons();
  void updatePageLabel();
  void startReading();
  // Reads on for a moment and shows what came; called by the event loop.
  void readOn();
  // Ends the reading; `message`, unless empty, says why in the window.
  void stopReading(const QString& message);
  void endReading(const QString& message);
  // Shows the page at `index`, once it is laid out when the reading has not
  // come so far yet; the last page for any index beyond it.
  void goToPage(int index);
  void updateWaiting();
  QPrinter& printer();

  void firstPage();
  void previousPage();
  void nextPage();
  void lastPage();
  void print();
  void exportReport();
  void printSetup();
  void refresh();
  void cancelRun();
  void closeWindow();
  // Ctrl+plus and Ctrl+minus: the next percentage up or down from the scale shown.
  void zoomIn();
  void zoomOut();
  void search();

  PreviewRequest request_;
  std::unique_ptr<QPrinter> printer_;  // made when first needed: asking CUPS takes a while
  bool printerSetUp_ = false;
  PageFormat format_;
  std::unique_ptr<PageStore> pages_;
  // The reading under way; the steps go first, as they use the others.
  std::unique_ptr<ReportSink> sink_;
  std::unique_ptr<WindowRunMonitor> monitor_;
  std::unique_ptr<ReportSteps> steps_;
  QTimer* reader_;
  int waitingFor_ = -1;  // the page asked for before it was laid out
  QElapsedTimer waitClock_;
  QProgressDialog* waitDialog_ = nullptr;
  PageView* view_;
  QToolBar* bar_ = nullptr;
  QLineEdit* pageBox_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QLabel* progressLabel_ = nullptr;
  QLineEdit* searchBox_ = nullptr;
  QAction* cancelAction_ = nullptr;
  QList<QAction*> runActions_;  // the buttons that run the report again
  QString lastFound_;
  bool running_ = false;
  bool cancelRequested_ = false;
  bool silent_ = false;
  bool closed_ = false;
  int busy_ = 0;
};

}  // namespace rpe
