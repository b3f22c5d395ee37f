#pragma once
#include <QMainWindow>
#include <QPrinter>
#include <functional>
#include <memory>

#include "engine/output/page_format.h"
#include "engine/output/page_store.h"
#include "engine/window/window_options.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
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

  // Runs the report into the window's pages (again); a failure (an
  // EngineError) leaves the pages shown before.
  void layOut();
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
  bool cancelRequested() const { return cancelRequested_; }

 protected:
  bool event(QEvent* event) override;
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

  void buildButtonBar();
  QAction* addButton(const QString& name, const QString& text, const QIcon& icon,
                     void (PreviewWindow::*slot)());
  void addZoomBox();
  bool raiseEvent(int eventId);
  // Does what a button asks; a failure is shown under `action`'s caption,
  // unless the user cancelled it or the window is closing.
  void runAction(const QString& action, const std::function<void()>& body);
  void setRunning(bool running);
  void updatePageLabel();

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
  QPrinter printer_;
  bool printerSetUp_ = false;
  PageFormat format_;
  std::unique_ptr<PageStore> pages_;
  PageView* view_;
  QToolBar* bar_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QLabel* progressLabel_ = nullptr;
  QLineEdit* searchBox_ = nullptr;
  QAction* cancelAction_ = nullptr;
  QString lastFound_;
  bool running_ = false;
  bool cancelRequested_ = false;
  bool silent_ = false;
  bool closed_ = false;
  int busy_ = 0;
};

}  // namespace rpe
