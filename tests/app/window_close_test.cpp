// Ending after the preview window, with a fake engine that reports window
// events. Each test runs in a process of its own, chosen by --gtest_filter
// (the form unit's globals live as long as the process); the command line
// carries the bracketed parameters, the environment the fake engine's kind.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "app/report1.h"
#include "rpe.h"
#include "forms/application.h"
#include "support/modal_answer.h"

namespace {

using FireEvent = int (*)(int16_t, uint16_t, RpeWindowId);

const QString kLog =
    QDir::temp().filePath(QString("window_close_test.%1.log").arg(QCoreApplication::applicationPid()));

// The fake engine of the scenario, v7 unless WINDOW_ENGINE names another.
std::string EngineFolder() {
  const QByteArray variant = qgetenv("WINDOW_ENGINE");
  return REPORT_TEST_BIN_DIR "/../fakes/" + (variant.isEmpty() ? std::string("v7") : variant.toStdString());
}

FireEvent FakeEventHook() {
  void* engine = dlopen((EngineFolder() + "/RPE32.DLL").c_str(), RTLD_NOW | RTLD_NOLOAD);
  return engine ? reinterpret_cast<FireEvent>(dlsym(engine, "FakeRpeFireEvent")) : nullptr;
}

// The engine's answer to the event; -1 when no callback is registered.
int Fire(int16_t eventId) { return FakeEventHook()(eventId, sizeof(RpeGeneralPrintWindowEventInfo), 7); }

int FireClose() { return Fire(RPE_CLOSE_PRINT_WINDOW_EVENT); }

QStringList LogLines(const QString& call) {
  QFile file(kLog);
  file.open(QIODevice::ReadOnly);
  QStringList lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
    if (line == call || line.startsWith(call + " ")) lines << line;
  return lines;
}

// Confirms a dialog as the user's Enter key does.
void Confirm(QWidget* dialog) {
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(dialog, &enter);
}

// Runs the program's main block, with `during` called once the report has
// been started; a run that does not end within ten seconds fails.
int RunMainBlock(const std::function<void()>& during, const std::function<void()>& after = {}) {
  setenv("LD_LIBRARY_PATH", EngineFolder().c_str(), 1);
  setenv("FAKE_RPE_LOG", kLog.toUtf8().constData(), 1);
  QFile::remove(kLog);
  int argc = 1;
  char name[] = "window_close_test";
  char* argv[] = {name, nullptr};
  return forms::RunProgram(argc, argv, [&] {
    forms::Application.Initialize();
    forms::Application.CreateForm(Form1);
    QTimer started;
    QObject::connect(&started, &QTimer::timeout, [&] {
      if (LogLines("RpeStartPrintJob").isEmpty()) return;
      started.stop();
      during();
    });
    started.start(10);
    QTimer::singleShot(10000, [] {
      ADD_FAILURE() << "the program did not end";
      Form1->Close();
    });
    forms::Application.Run();
    if (after) after();
  });
}

TEST(WindowClose, EndsOneSecondAfterTheFirstClose) {
  QElapsedTimer sinceFirstClose;
  qint64 firedAt = -1;
  const int code = RunMainBlock([&] {
    EXPECT_TRUE(CloseOnWindowClose);
    EXPECT_EQ(Form1->DelayedCloser->Interval(), 1000u);
    const forms::TNotifyEvent closer = Form1->DelayedCloser->OnTimer;
    Form1->DelayedCloser->OnTimer = [&, closer](forms::TComponent* sender) {
      if (firedAt < 0) firedAt = sinceFirstClose.elapsed();
      closer(sender);
    };
    EXPECT_EQ(FireClose(), 1);  // the window may close
    sinceFirstClose.start();
    // A second close late in the second does not restart the countdown: a
    // restart would close the form no sooner than 1.9 s after the first.
    QTimer::singleShot(900, [] { EXPECT_EQ(FireClose(), 1); });
  });
  EXPECT_EQ(code, 0);
  EXPECT_GE(firedAt, 900);  // coarse timers may fire 5% early
  EXPECT_LT(firedAt, 1400);
}

// The error dialog stops a countdown that a close of the preview started, so
// that the program does not end under the open dialog.
TEST(WindowClose, AnErrorStopsTheCountdownOfAClose) {
  bool countingUnderTheDialog = true;
  const int code = RunMainBlock([&] {
    EXPECT_EQ(FireClose(), 1);
    EXPECT_TRUE(Form1->DelayedCloser->Enabled());
    const test_support::ModalAnswer<> confirmer([&](QWidget* dialog) {
      countingUnderTheDialog = Form1->DelayedCloser->Enabled();
      Confirm(dialog);
    });
    bool ignore = false;
    Form1->Rpe1Error(Form1->Rpe1, 999, "", ignore);
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(countingUnderTheDialog);
}

TEST(WindowClose, CloseAfterAnErrorStartsNothing) {
  bool timerStarted = true;
  const int code = RunMainBlock(
      [] {
        const test_support::ModalAnswer<> confirmer(Confirm);
        bool ignore = false;
        Form1->Rpe1Error(Form1->Rpe1, 999, "", ignore);
      },
      [&] {
        FireClose();
        timerStarted = Form1->DelayedCloser->Enabled();
      });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(CloseOnWindowClose);
  EXPECT_FALSE(timerStarted);
}

// While the preview window is open nothing but a close ends the program:
// activations of the main form and of the preview window change nothing,
// and the desktop's close of the panel ends it at once, closing the job and
// the engine on the way out.
TEST(WindowClose, ClosingThePanelEndsTheProgramWhileThePreviewIsOpen) {
  bool waited = false;
  const int code = RunMainBlock([&] {
    waited = true;
    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(Form1->Widget(), &deactivate);
    QApplication::sendEvent(Form1->Widget(), &activate);
    EXPECT_EQ(Fire(RPE_ACTIVATE_PRINT_WINDOW_EVENT), 1);
    EXPECT_EQ(Fire(RPE_DEACTIVATE_PRINT_WINDOW_EVENT), 1);
    EXPECT_EQ(LogLines("RpeStartPrintJob").size(), 1) << "the print procedure runs once";
    EXPECT_FALSE(Form1->DelayedCloser->Enabled());
    Form1->Widget()->close();
  });
  EXPECT_TRUE(waited) << "the main form was closed after the preview opened";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(LogLines("RpeClosePrintJob"), QStringList{"RpeClosePrintJob 1"});
  EXPECT_EQ(LogLines("RpeCloseEngine").size(), 1);
}

// Where no close of the preview window is reported, the program stays with
// its panel until it is closed from the desktop: an engine of major version
// 5 gets no window events, and a start that the component passes over
// (WINDOW_ENV sets the fake's failure) shows no dialog.
TEST(WindowClose, WithoutACloseEventTheProgramStaysUntilThePanelIsClosed) {
  bool waited = false;
  const int code = RunMainBlock([&] {
    waited = true;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no error dialog";
    EXPECT_TRUE(CloseOnWindowClose);
    if (qgetenv("WINDOW_ENGINE") == "v5") {
      EXPECT_TRUE(LogLines("RpeEnableEvent").isEmpty());
      EXPECT_EQ(FireClose(), -1) << "no callback registered";
    }
    EXPECT_FALSE(Form1->DelayedCloser->Enabled());
    Form1->Widget()->close();
  });
  EXPECT_TRUE(waited) << "the main form was closed after the start";
  EXPECT_EQ(code, 0);
}

TEST(WindowClose, HtmlOutputNeverStartsTheDelayedClose) {
  bool timerStarted = true;
  const int code = RunMainBlock([] { ADD_FAILURE() << "the main form stayed open after the export"; },
                                [&] {
                                  EXPECT_EQ(FireClose(), -1) << "no window events registered";
                                  timerStarted = Form1->DelayedCloser->Enabled();
                                });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(timerStarted);
  EXPECT_EQ(LogLines("RpeExportTo").size(), 1);
}

TEST(WindowClose, PrintSetupButtonOnlyForExactlyTrue) {
  const QByteArray expected = qgetenv("PRINT_SETUP_EXPECTED");
  RunMainBlock([] { EXPECT_EQ(FireClose(), 1); });
  const QStringList options = LogLines("RpeSetWindowOptions");
  ASSERT_EQ(options.size(), 1);
  EXPECT_TRUE(options.first().split(' ').contains("printSetup=" + QString::fromLatin1(expected)))
      << options.first().toStdString();
}

}  // namespace
