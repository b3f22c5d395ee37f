/*
 * Opens real preview windows on generated reports and works them as a user would, through buttons,
 * keys and dialogs found by object name. The fixture holds the current window, logs the events it
 * reports and answers them with a value the test can change at any time. A window comes back from
 * opening with its first page and reads on in the event loop, so tests either wait for the reading
 * to end or act while it is under way. Modal dialogs block the click that opens them, which is why
 * their answers are set up before that click.
 */
#include "engine/window/preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "rpe.h"
#include "engine/window/preview_window.h"
#include "support/modal_answer.h"
#include "engine_gui/report_runs.h"
#include "support/scoped_env.h"

namespace {

using test_support::ModalAnswer;
using engine_gui_test::TableRun;

// Every part of the button bar a switch can bring.
struct Switch {
  const char* name;
  // A pointer to member lets a test set one switch by table entry, as in buttons.*s.flag.
  bool rpe::WindowButtons::*flag;
  QStringList objects;  // empty: the part has no meaning in this window
};

// The first two entries list no objects: with one of them switched on alone, the window must show
// none of the parts named further down.
const std::vector<Switch> kSwitches = {
    {"groupTree", &rpe::WindowButtons::groupTree, {}},
    {"drillDown", &rpe::WindowButtons::drillDown, {}},
    {"navigation",
     &rpe::WindowButtons::navigation,
     {"firstPageButton", "previousPageButton", "pageBox", "pageLabel", "nextPageButton", "lastPageButton"}},
    {"cancel", &rpe::WindowButtons::cancel, {"cancelButton"}},
    {"print", &rpe::WindowButtons::print, {"printButton"}},
    {"export", &rpe::WindowButtons::exportButton, {"exportButton"}},
    {"zoom", &rpe::WindowButtons::zoom, {"zoomBox"}},
    {"close", &rpe::WindowButtons::close, {"closeButton"}},
    {"progress", &rpe::WindowButtons::progress, {"progressLabel"}},
    {"search", &rpe::WindowButtons::search, {"searchBox", "searchButton"}},
    {"printSetup", &rpe::WindowButtons::printSetup, {"printSetupButton"}},
    {"refresh", &rpe::WindowButtons::refresh, {"refreshButton"}},
};

// Clears the switches of the table; the visible flag is not among them and keeps its default, so
// the bar itself stays.
rpe::WindowButtons AllOff() {
  rpe::WindowButtons buttons;
  for (const Switch& s : kSwitches) buttons.*s.flag = false;
  return buttons;
}

// Keeps one window at a time. A test that closes the window through ClosePreview sets window_ to
// nullptr itself, since the pointer is used again in TearDown and by the next opening.
class PreviewTest : public testing::Test {
 protected:
  void TearDown() override { rpe::ClosePreview(window_); }

  rpe::PreviewRequest Request(int rows = 3) {
    rpe::PreviewRequest request;
    request.reportTitle = QStringLiteral("Sales");
    request.run = TableRun(QStringLiteral("Sales"), rows);
    // The handler captures the fixture and reads answer_ when the event comes, so a test may
    // change the answer after the window is open.
    request.onEvent = [this](int id) {
      events_.push_back(id);
      return answer_;
    };
    return request;
  }

  // Opens the window, which reads on in the event loop after its first page.
  rpe::PreviewWindow* OpenReading(const rpe::PreviewRequest& request) {
    rpe::ClosePreview(window_);
    // Cleared before opening, so that a failed opening returns nullptr and not the window closed
    // just above.
    window_ = nullptr;
    const auto failure = engine_gui_test::FailureOf([&] { window_ = rpe::OpenPreview(request); });
    EXPECT_FALSE(failure) << failure->text().toStdString();
    return window_;
  }

  // Opens the window and waits until it has read every page.
  rpe::PreviewWindow* Open(const rpe::PreviewRequest& request) {
    if (OpenReading(request)) {
      // Waiting runs the event loop, which the reading needs to get on; a plain sleep would leave
      // it where it is. The limit is 30 seconds.
      EXPECT_TRUE(QTest::qWaitFor([this] { return !window_->isReading(); }, 30000)) << "still reading";
    }
    return window_;
  }

  // The part of the window named `name`, or nullptr. (Parts that do not fit
  // the bar's width are there too, behind its extension button.)
  QWidget* Part(const QString& name) const { return window_->findChild<QWidget*>(name); }

  // "Page 3 of 37+": the page box and the count beside it.
  QString PageLabel() const {
    return "Page " + window_->findChild<QLineEdit*>("pageBox")->text() + " " +
           window_->findChild<QLabel*>("pageLabel")->text();
  }

  void Click(const QString& name) {
    auto* button = qobject_cast<QToolButton*>(Part(name));
    // A failed ASSERT leaves this method but not the test that called it; the test goes on with a
    // failure recorded.
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
  }

  rpe::PreviewWindow* window_ = nullptr;
  std::vector<int> events_;
  // What the handler returns to the window; false on the close event keeps the window open.
  bool answer_ = true;
};

TEST_F(PreviewTest, EachSwitchBringsExactlyItsPart) {
  // Names of the parts of all switches together, so each window is also checked for parts that
  // belong to the others.
  QStringList everything;
  for (const Switch& s : kSwitches) everything += s.objects;

  for (const Switch& on : kSwitches) {
    SCOPED_TRACE(on.name);
    rpe::PreviewRequest request = Request();
    request.buttons = AllOff();
    request.buttons.*on.flag = true;
    Open(request);
    for (const QString& name : everything)
      EXPECT_EQ(Part(name) != nullptr, on.objects.contains(name)) << name.toStdString();
    for (const QString& name : on.objects)
      EXPECT_TRUE(Part(name)->isVisible()) << name.toStdString();
  }
}

TEST_F(PreviewTest, DefaultBarHasNoPrintSetupUnlessSwitchedOn) {
  // Print setup is set both ways on top of the defaults; the parts in the two lists below must not
  // change with it.
  for (bool printSetup : {false, true}) {
    rpe::PreviewRequest request = Request();
    request.buttons.printSetup = printSetup;
    Open(request);
    for (const char* name : {"firstPageButton", "lastPageButton", "pageLabel", "printButton",
                             "exportButton", "zoomBox", "progressLabel"})
      EXPECT_NE(Part(name), nullptr) << name;
    for (const char* name : {"cancelButton", "closeButton", "searchBox", "refreshButton"})
      EXPECT_EQ(Part(name), nullptr) << name;
    EXPECT_EQ(Part("printSetupButton") != nullptr, printSetup);
  }
}

TEST_F(PreviewTest, InvisibleBarShowsNoButtonAtAll) {
  rpe::PreviewRequest request = Request();
  // With every switch on, the absence of a bar and of buttons can come from the visible flag
  // alone.
  for (const Switch& s : kSwitches) request.buttons.*s.flag = true;
  request.buttons.visible = false;
  Open(request);
  EXPECT_EQ(window_->findChild<QToolBar*>(), nullptr);
  EXPECT_EQ(window_->findChild<QToolButton*>(), nullptr);
}

TEST_F(PreviewTest, WindowTitleStateSizeAndPlace) {
  struct Case {
    QString title;
    bool maximized;
    QString caption;
  };
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // An empty title falls back to the title of the report, "Sales"; a given one wins over it.
  for (const Case& c : {Case{"", false, "Sales"}, Case{"Quarter", true, "Quarter"}}) {
    rpe::PreviewRequest request = Request();
    request.title = c.title;
    request.maximized = c.maximized;
    Open(request);
    EXPECT_EQ(window_->windowTitle(), c.caption);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->isWindow());
    EXPECT_EQ(window_->isMaximized(), c.maximized);
    if (!c.maximized) {
      // Two thirds of the free screen area each way: 1920 by 1080 gives 1280 by 720. The centre
      // may be off by two pixels in all, which leaves room for rounding.
      EXPECT_EQ(window_->size(), QSize(screen.width() * 2 / 3, screen.height() * 2 / 3));
      EXPECT_LE((window_->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    }
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowMinMaxButtonsHint);
    EXPECT_NE(rpe::PreviewWindowId(window_), 0u);
  }
}

TEST_F(PreviewTest, CloseAsksAndAFalseAnswerKeepsTheWindowOpen) {
  rpe::PreviewRequest request = Request();
  request.buttons.close = true;
  Open(request);
  // Lets events still pending from the opening, such as the activation, arrive before the log is
  // cleared; otherwise they could turn up in the exact comparison below.
  QCoreApplication::processEvents();
  events_.clear();

  // Set after opening; the handler reads it when the close event comes.
  answer_ = false;
  window_->close();
  EXPECT_EQ(events_, std::vector<int>{RPE_CLOSE_PRINT_WINDOW_EVENT});
  EXPECT_TRUE(window_->isVisible());
  EXPECT_NE(rpe::PreviewWindowId(window_), 0u);

  answer_ = true;
  Click("closeButton");
  // Counts the close events alone, the refused one and this one, so that other events in the log
  // do not matter.
  EXPECT_EQ(std::count(events_.begin(), events_.end(), RPE_CLOSE_PRINT_WINDOW_EVENT), 2);
  EXPECT_FALSE(window_->isVisible());
  // The window object is still there after a close by the user, but its id is 0 from then on.
  EXPECT_EQ(rpe::PreviewWindowId(window_), 0u);
}

TEST_F(PreviewTest, ClosePreviewClosesWithoutAsking) {
  Open(Request());
  QCoreApplication::processEvents();
  events_.clear();
  // Would keep the window open if it were asked, so the empty log and the vanished window both
  // show that it was not.
  answer_ = false;
  QPointer<QWidget> window(window_);
  rpe::ClosePreview(window_);
  window_ = nullptr;
  EXPECT_TRUE(events_.empty());
  // The window is deleted by the time ClosePreview returns; no event loop has run in between.
  EXPECT_TRUE(window.isNull());
}

TEST_F(PreviewTest, CloseFromWithinTheEventHandlerIsSafe) {
  rpe::PreviewRequest request = Request();
  request.onEvent = [this](int id) {
    if (id == RPE_CLOSE_PRINT_WINDOW_EVENT) {
      // Ends the window from inside its own close event, while the window's code is still on the
      // call stack.
      rpe::ClosePreview(window_);
      window_ = nullptr;
    }
    return true;
  };
  Open(request);
  QPointer<QWidget> window(window_);
  window_->close();
  // Carries out a deletion that was put off with deleteLater; no event loop runs here that would
  // do it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(PreviewTest, CloseWhileADialogIsOpenIsSafe) {
  rpe::PreviewRequest request = Request();
  request.buttons.printSetup = true;
  Open(request);
  QPointer<QWidget> window(window_);
  ModalAnswer<QPrintDialog> dialog([&](QPrintDialog* shown) {
    rpe::ClosePreview(window_);  // the job ends while the dialog is open
    window_ = nullptr;
    shown->reject();
  });
  qobject_cast<QToolButton*>(Part("printSetupButton"))->click();
  // The click returns after the dialog has closed, so the count is final here.
  EXPECT_EQ(dialog.seen(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(PreviewTest, ActivationAndDeactivationAreReported) {
  Open(Request());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  QCoreApplication::processEvents();
  EXPECT_EQ(events_, std::vector<int>{RPE_ACTIVATE_PRINT_WINDOW_EVENT});

  // A second top-level window of the same program takes the activation away from the preview.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QCoreApplication::processEvents();
  EXPECT_EQ(events_,
            (std::vector<int>{RPE_ACTIVATE_PRINT_WINDOW_EVENT, RPE_DEACTIVATE_PRINT_WINDOW_EVENT}));
}

TEST_F(PreviewTest, NavigationAndZoom) {
  Open(Request(300));
  const QString count = PageLabel().section(' ', -1);
  // Three pages at least, so that page 2 is not yet the last page.
  ASSERT_GE(count.toInt(), 3);
  EXPECT_EQ(PageLabel(), "Page 1 of " + count);
  Click("nextPageButton");
  EXPECT_EQ(PageLabel(), "Page 2 of " + count);
  Click("lastPageButton");
  EXPECT_EQ(PageLabel(), "Page " + count + " of " + count);
  Click("previousPageButton");
  EXPECT_EQ(PageLabel(), QStringLiteral("Page %1 of %2").arg(count.toInt() - 1).arg(count));
  Click("firstPageButton");
  EXPECT_EQ(PageLabel(), "Page 1 of " + count);
  // On page 1 the button has nowhere to go and the label stays as it is.
  Click("previousPageButton");
  EXPECT_EQ(PageLabel(), "Page 1 of " + count);

  auto* zoomBox = window_->findChild<QComboBox*>("zoomBox");
  struct Case {
    int level;
    QString shown;
  };
  // Levels 0 to 2 are named scales, larger ones are percentages. The order matters: 400 comes
  // before 3 and 401, which are not accepted as scales of their own and leave "400%" showing.
  for (const Case& c : {Case{2, "Whole page"}, Case{1, "Page width"}, Case{0, "100%"},
                        Case{130, "130%"}, Case{400, "400%"}, Case{3, "400%"}, Case{401, "400%"}}) {
    rpe::ZoomPreview(window_, c.level);
    EXPECT_EQ(zoomBox->currentText(), c.shown) << c.level;
  }
  // A scale missing from the list is put in by size, so 130% follows 125% directly.
  EXPECT_EQ(zoomBox->findText("130%"), zoomBox->findText("125%") + 1);
  rpe::ZoomPreview(window_, 25);  // several pages in sight: the buttons still step by one
  Click("nextPageButton");
  EXPECT_EQ(PageLabel(), "Page 2 of " + count);
}

// The keys a reader expects: Page Down and the arrows scroll the pages,
// Ctrl+End and Ctrl+Home go to the last and first page, Ctrl+plus and
// Ctrl+minus zoom in and out a step from the scale shown.
TEST_F(PreviewTest, ReadersKeys) {
  Open(Request(300));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  const QString count = PageLabel().section(' ', -1);
  QWidget* pages = window_->centralWidget();
  // The pages have the focus from the start, so keys work without a click into the window first.
  EXPECT_EQ(QApplication::focusWidget(), pages);
  for (int i = 0; i < 3; ++i) QTest::keyClick(pages, Qt::Key_PageDown);
  EXPECT_NE(PageLabel(), "Page 1 of " + count);
  QTest::keyClick(pages, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(PageLabel(), "Page " + count + " of " + count);
  QTest::keyClick(pages, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(PageLabel(), "Page 1 of " + count);
  // One arrow press scrolls a small step; forty of them must carry the view past the first page.
  for (int i = 0; i < 40; ++i) QTest::keyClick(pages, Qt::Key_Down);
  EXPECT_NE(PageLabel(), "Page 1 of " + count);

  auto* zoomBox = window_->findChild<QComboBox*>("zoomBox");
  rpe::ZoomPreview(window_, 100);
  QTest::keyClick(pages, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(zoomBox->currentText(), "125%");
  // Starting from 125%, the first press goes back to 100% and the second to 75%.
  QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(zoomBox->currentText(), "75%");
}

// A report longer than the rows the pages hold back for their columns:
// its first page is there long before its last record is read.
constexpr int kLongReport = 20000;

TEST_F(PreviewTest, ShowsTheFirstPageAtOnceAndReadsOnWhileTheUserPages) {
  rpe::PreviewRequest request = Request();
  // Counts how often the window starts the report. It has to stay at 1 although the reading is
  // spread over many turns of the event loop.
  int runs = 0;
  request.run = [&runs](rpe::ReportSink& sink, rpe::RunMonitor& monitor) {
    ++runs;
    return TableRun(QStringLiteral("Sales"), kLongReport)(sink, monitor);
  };
  OpenReading(request);
  EXPECT_TRUE(window_->isVisible());
  // The rest of the test is about a window still reading, so it stops here if the report was read
  // during the opening.
  ASSERT_TRUE(window_->isReading());
  EXPECT_TRUE(PageLabel().startsWith("Page 1 of ")) << PageLabel().toStdString();
  EXPECT_TRUE(PageLabel().endsWith("+")) << PageLabel().toStdString();
  EXPECT_FALSE(Part("printButton")->isEnabled()) << "printing waits for the reading";

  Click("nextPageButton");  // laid out a moment later
  QTRY_VERIFY(PageLabel().startsWith("Page 2 of "));
  // The counter's text before the wait; it has to be a different one afterwards, while the page in
  // view stays at 2.
  const QString counted = window_->findChild<QLabel*>("progressLabel")->text();
  QTest::qWait(50);  // the event loop reads on
  EXPECT_NE(window_->findChild<QLabel*>("progressLabel")->text(), counted) << "the counter stopped";
  EXPECT_TRUE(PageLabel().startsWith("Page 2 of ")) << "the page shown stays";

  QTRY_VERIFY_WITH_TIMEOUT(!window_->isReading(), 30000);
  EXPECT_FALSE(PageLabel().endsWith("+")) << PageLabel().toStdString();
  EXPECT_TRUE(PageLabel().startsWith("Page 2 of ")) << PageLabel().toStdString();
  // One argument fills both places marked %1: "Records read: 20000, selected: 20000".
  EXPECT_EQ(window_->findChild<QLabel*>("progressLabel")->text(),
            QStringLiteral("Records read: %1, selected: %1").arg(kLongReport));
  EXPECT_TRUE(Part("printButton")->isEnabled());
  // An empty message tells a reading that came to its end from one that was stopped or cancelled.
  EXPECT_EQ(window_->message(), "");
  EXPECT_EQ(runs, 1) << "laid out again, the printer's paper being that of none";
}

// Going to the last page, or to one not laid out yet, waits for it with a
// progress dialog, whose Cancel stops the reading.
TEST_F(PreviewTest, GoingFurtherThanTheReadingWaitsForThePage) {
  OpenReading(Request(kLongReport));
  ASSERT_TRUE(window_->isReading());
  Click("lastPageButton");
  ASSERT_NE(window_->findChild<QProgressDialog*>("waitDialog"), nullptr);
  EXPECT_TRUE(window_->findChild<QProgressDialog*>("waitDialog")->isVisible());
  // Waiting lets the reading finish; the jump asked for before must then end on the true last
  // page.
  QTRY_VERIFY_WITH_TIMEOUT(!window_->isReading(), 30000);
  const QString count = PageLabel().section(' ', -1);
  EXPECT_EQ(PageLabel(), "Page " + count + " of " + count);
  // The dialog may go a moment after the reading ends, so its absence is waited for as well.
  QTRY_COMPARE(window_->findChild<QProgressDialog*>("waitDialog"), nullptr);

  OpenReading(Request(kLongReport));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  QTest::keyClick(window_->centralWidget(), Qt::Key_End, Qt::ControlModifier);
  auto* wait = window_->findChild<QProgressDialog*>("waitDialog");
  ASSERT_NE(wait, nullptr);
  // The first push button found in the wait dialog is its Cancel. The reading must have stopped by
  // the time the click returns.
  wait->findChild<QPushButton*>()->click();
  EXPECT_FALSE(window_->isReading());
  EXPECT_TRUE(window_->message().startsWith("Reading cancelled")) << window_->message().toStdString();
  const QString shown = PageLabel().section(' ', -1);
  EXPECT_EQ(PageLabel(), "Page " + shown + " of " + shown) << "the last page read";
}

TEST_F(PreviewTest, TypedPageNumberGoesToThatPage) {
  Open(Request(300));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  const QString count = PageLabel().section(' ', -1);
  auto* box = window_->findChild<QLineEdit*>("pageBox");
  struct Case {
    QString typed;
    bool enter;
    QString shown;
  };
  // Return makes the typed number count. "1" typed and left leaves page 3 in view and puts its
  // number back in the box, and 99999 goes to the last page. The cases build on each other: the
  // page in view carries over to the next.
  for (const Case& c : {Case{"3", true, "Page 3 of " + count}, Case{"1", false, "Page 3 of " + count},
                        Case{"99999", true, "Page " + count + " of " + count},
                        Case{"1", true, "Page 1 of " + count},
                        Case{"0", false, "Page 1 of " + count}}) {  // no page, left
    box->setFocus();
    // Typing then replaces the number shown; otherwise "3" would be added to it.
    box->selectAll();
    QTest::keyClicks(box, c.typed);
    if (c.enter)
      QTest::keyClick(box, Qt::Key_Return);
    else
      window_->centralWidget()->setFocus();  // left without Return
    EXPECT_EQ(PageLabel(), c.shown) << c.typed.toStdString();
  }

  OpenReading(Request(kLongReport));
  // Opening closed the window before, and its page box went with it, so the box has to be looked
  // up again.
  box = window_->findChild<QLineEdit*>("pageBox");
  box->selectAll();
  QTest::keyClicks(box, "40");
  QTest::keyClick(box, Qt::Key_Return);
  // Page 40 may not be laid out yet when Return is pressed; the box then gets there as the reading
  // goes on.
  QTRY_VERIFY_WITH_TIMEOUT(PageLabel().startsWith("Page 40 of "), 30000);
}

// Once the window is open, a failure of the run and the user's Cancel stop
// the reading; the pages read so far stay, with a word in the window and no
// message box.
TEST_F(PreviewTest, ReadingThatStopsKeepsTheWindowAndItsPages) {
  // Counts message boxes and dismisses them, so that an unexpected one fails the check at the end
  // and does not block the test.
  ModalAnswer<QMessageBox> noBox([](QMessageBox* box) { box->accept(); });
  rpe::PreviewRequest request = Request();
  // The third argument makes the run fail at record 2000, long after the window has opened.
  request.run = TableRun(QStringLiteral("Sales"), kLongReport, 2000);
  OpenReading(request);
  ASSERT_TRUE(window_->isReading());
  QTRY_VERIFY_WITH_TIMEOUT(!window_->isReading(), 30000);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->message(),
            "Reading stopped: Database went away; the pages show the records read until then");
  const QString count = PageLabel().section(' ', -1);
  // With 20 pages or fewer, 1999 records would need about 100 rows on a page; a smaller count
  // would mean pages were lost when the run failed.
  EXPECT_GT(count.toInt(), 20) << "the pages of 1999 records";
  Click("lastPageButton");
  EXPECT_EQ(PageLabel(), "Page " + count + " of " + count);

  request = Request(kLongReport);
  request.buttons.cancel = true;
  OpenReading(request);
  ASSERT_TRUE(Part("cancelButton")->isEnabled());
  Click("cancelButton");
  EXPECT_FALSE(window_->isReading());
  EXPECT_TRUE(window_->message().startsWith("Reading cancelled")) << window_->message().toStdString();
  // Without the "+", the count stands for the pages kept and no more are to come.
  EXPECT_FALSE(PageLabel().endsWith("+"));
  EXPECT_FALSE(Part("cancelButton")->isEnabled());
  EXPECT_TRUE(Part("printButton")->isEnabled());
  EXPECT_EQ(noBox.seen(), 0);
}

// Closing the window while it reads stops the reading and closes it, asking
// as ever; a window kept open keeps its pages.
TEST_F(PreviewTest, ClosingWhileReadingStopsTheReadingAndCloses) {
  // The close is refused here, yet the reading must stop all the same: the window stays with the
  // pages it has.
  answer_ = false;
  OpenReading(Request(kLongReport));
  events_.clear();
  window_->close();
  EXPECT_EQ(events_, std::vector<int>{RPE_CLOSE_PRINT_WINDOW_EVENT});
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(window_->isReading());
  EXPECT_FALSE(PageLabel().endsWith("+"));

  answer_ = true;
  OpenReading(Request(kLongReport));
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(window_->isReading());
  EXPECT_EQ(rpe::PreviewWindowId(window_), 0u);

  OpenReading(Request(kLongReport));
  // Follows the window without owning it and turns null when the window is deleted.
  QPointer<QWidget> reading(window_);
  rpe::ClosePreview(window_);  // the job ends while its window reads
  window_ = nullptr;
  EXPECT_TRUE(reading.isNull());
}

TEST_F(PreviewTest, ProgressShowsTheRecordsOfTheRun) {
  Open(Request(42));
  EXPECT_EQ(window_->findChild<QLabel*>("progressLabel")->text(),
            QStringLiteral("Records read: 42, selected: 42"));
}

TEST_F(PreviewTest, SearchGoesToThePageWithTheText) {
  rpe::PreviewRequest request = Request(300);
  request.buttons.search = true;
  Open(request);
  const QString count = PageLabel().section(' ', -1);
  auto* box = window_->findChild<QLineEdit*>("searchBox");
  // Typed in lower case while the cells say "Customer", so the search has to ignore case. Row 300
  // is the last one and stands on the last page.
  box->setText("customer 300");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(PageLabel(), "Page " + count + " of " + count);

  // This line stands on page 1 alone and the search starts with the last page in view, so it must
  // also find text in front of the current page.
  box->setText("Orders of the year");
  Click("searchButton");
  EXPECT_EQ(PageLabel(), "Page 1 of " + count);

  box->setText("no such text");
  Click("searchButton");
  EXPECT_EQ(PageLabel(), "Page 1 of " + count);
  EXPECT_EQ(window_->statusBar()->currentMessage(), "\"no such text\" was not found");
}

TEST_F(PreviewTest, RefreshRunsAgainAndCancelStopsIt) {
  // The run below captures these by reference, so the test changes what the next refresh does by
  // setting them between clicks.
  int rows = 3;
  int runs = 0;
  bool pressCancel = false;
  bool cancelWasEnabled = false;
  rpe::PreviewRequest request = Request();
  request.buttons.refresh = request.buttons.cancel = true;
  request.run = [&](rpe::ReportSink& sink, rpe::RunMonitor& monitor) {
    ++runs;
    if (pressCancel) {  // as the user does while the run goes on
      // Presses Cancel from inside the run, at a moment when a user's click would be hard to time.
      auto* cancel = qobject_cast<QToolButton*>(Part("cancelButton"));
      cancelWasEnabled = cancel->isEnabled();
      cancel->click();
    }
    return TableRun("Sales", rows)(sink, monitor);
  };
  Open(request);
  EXPECT_FALSE(Part("cancelButton")->isEnabled());

  rows = 300;
  Click("refreshButton");
  // The run has started by the time the click returns; reading its 300 rows goes on afterwards.
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(Part("refreshButton")->isEnabled()) << "while it reads";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->isReading(); }, 30000));
  const QString longer = PageLabel();
  EXPECT_NE(longer, "Page 1 of 1");

  // Three rows would fit on one page. If the cancelled refresh replaced the pages, the label would
  // no longer equal the longer one.
  rows = 3;
  pressCancel = true;
  ModalAnswer<QMessageBox> noBox([](QMessageBox* box) { box->reject(); });
  Click("refreshButton");
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(cancelWasEnabled);
  EXPECT_EQ(PageLabel(), longer);  // the pages before are kept
  EXPECT_EQ(noBox.seen(), 0);
  EXPECT_FALSE(Part("cancelButton")->isEnabled());
}

TEST_F(PreviewTest, ExportWritesTheChosenHtmlFile) {
  Open(Request(2));
  QTemporaryDir dir;
  const QString target = dir.filePath("sales.html");
  // Must be in place before the click, which does not return until the file dialog is closed.
  ModalAnswer<QFileDialog> choose([&](QFileDialog* dialog) {
    dialog->selectFile(target);
    static_cast<QDialog*>(dialog)->accept();  // public in QDialog
  });
  Click("exportButton");
  EXPECT_EQ(choose.seen(), 1);
  QFile html(target);
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QString written = QString::fromUtf8(html.readAll());
  // Both customers and an amount from the second row, so a file with just the first record would
  // fail.
  for (const char* cell : {"Customer 1", "Customer 2", "20.00"})
    EXPECT_TRUE(written.contains(cell)) << cell;
}

// Relies on the machine having no printer set up. The message goes on after the colon, so just its
// beginning is compared.
TEST_F(PreviewTest, PrintWithoutAPrinterSaysSo) {
  Open(Request());
  QString message;
  ModalAnswer<QMessageBox> box([&](QMessageBox* shown) {
    message = shown->text();
    shown->accept();
  });
  Click("printButton");
  EXPECT_TRUE(message.startsWith("No printer to print on:")) << message.toStdString();
}

TEST_F(PreviewTest, PrintSetupOpensThePrintDialog) {
  rpe::PreviewRequest request = Request();
  request.buttons.printSetup = true;
  Open(request);
  ModalAnswer<QPrintDialog> dialog([](QPrintDialog* shown) { shown->reject(); });
  Click("printSetupButton");
  EXPECT_EQ(dialog.seen(), 1);
}

// The print-setup dialog sets up the next Print: it confirms with OK, and
// the printer (here a PDF file), the copies and the pages it was given are
// what Print then prints.
TEST_F(PreviewTest, PrintSetupConfirmsWithOkAndItsChoicesApplyToThePrint) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("setup.pdf");
  rpe::PreviewRequest request = Request(400);
  request.buttons.printSetup = true;
  Open(request);
  // The page range chosen below ends at page 3, so the report has to run over several pages.
  ASSERT_FALSE(PageLabel().endsWith(" of 1")) << "a report of one page";
  QString confirm;
  int answers = 0, lastChoosable = 0;
  ModalAnswer<QPrintDialog> setup([&](QPrintDialog* shown) {
    QPushButton* ok = shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    auto* printers = shown->findChild<QComboBox*>("printers");
    printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
    shown->findChild<QLineEdit*>("filename")->setText(pdf);
    shown->findChild<QSpinBox*>("copies")->setValue(2);
    // Read before the range is set; the dialog should offer exactly the pages the report has,
    // which is compared with the page label later.
    lastChoosable = shown->findChild<QSpinBox*>("to")->maximum();
    shown->findChild<QRadioButton*>("printRange")->setChecked(true);
    shown->findChild<QSpinBox*>("to")->setValue(3);
    shown->findChild<QSpinBox*>("from")->setValue(2);
    // Takes out the ampersand that marks the shortcut letter, so "&OK" compares as "OK".
    confirm = ok->text().remove(u'&');
    // A refused setup would come back: the second time it is given up.
    if (++answers == 1)
      ok->click();
    else
      shown->reject();
  });
  // Holds the text of a message box should the setup be refused, so that the failure shows the
  // reason.
  QString refusal;
  ModalAnswer<QMessageBox> box([&](QMessageBox* shown) {
    refusal = shown->text();
    shown->accept();
  });
  Click("printSetupButton");
  EXPECT_EQ(refusal.toStdString(), "");
  ASSERT_EQ(setup.seen(), 1);
  EXPECT_EQ(confirm.toStdString(), "OK");
  EXPECT_EQ(QStringLiteral("Page 1 of %1").arg(lastChoosable).toStdString(), PageLabel().toStdString());

  Click("printButton");
  QFile printed(pdf);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << "nothing printed to " << pdf.toStdString();
  // Matches the entry of a single page in the PDF; the [^s] keeps out "/Type /Pages", which stands
  // for the page tree.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  // Latin-1 turns every byte into one character, so the binary parts of the file do not disturb
  // the search.
  EXPECT_EQ(QString::fromLatin1(printed.readAll()).count(page), 4);  // pages 2 and 3, twice
}

TEST_F(PreviewTest, FailedRunOpensNoWindow) {
  struct Case {
    const char* name;
    bool display;
    rpe::ReportRun run;
    QString error;
  };
  bool ran = false;
  // Notes whether it was started at all. Without a display the opening must fail before that,
  // which the check after the loop confirms.
  const rpe::ReportRun noted = engine_gui_test::WholeRun([&](rpe::ReportSink&, rpe::RunMonitor&) { ran = true; });
  for (const Case& c :
       {Case{"no display", false, noted, "No display to show the preview window on"},
        Case{"run fails", true, engine_gui_test::FailingRun("Database not reachable"),
             "Database not reachable"}}) {
    SCOPED_TRACE(c.name);
    // Declared in the loop body, so the environment without a display ends with its own case and
    // the next one has a display again.
    std::optional<test_support::NoDisplayEnv> headless;
    if (!c.display) headless.emplace();
    rpe::PreviewRequest request = Request();
    request.run = c.run;
    const auto failure = engine_gui_test::FailureOf([&] { rpe::OpenPreview(request); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text(), c.error);
    // A run that failed must not look like one the user cancelled.
    EXPECT_NE(failure->code(), RPE_ERR_CANCELLED);
  }
  EXPECT_FALSE(ran);
  // The list also holds hidden windows, so a preview that was created but not shown would be found
  // here.
  for (QWidget* widget : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<rpe::PreviewWindow*>(widget)) << "left behind";
}

}  // namespace
