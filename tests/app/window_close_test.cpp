// Ending after the preview window, with a fake engine that reports window
// events. Each scenario runs in a process of its own (the form unit's globals
// live as long as the process), chosen by WINDOW_SCENARIO; the command line
// carries the bracketed parameters.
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
#include "engine/rpe.h"
#include "forms/application.h"

namespace {

using FireEvent = int (*)(int16_t, uint16_t, RpeWindowId);

const QString kLog =
    QDir::temp().filePath(QString("window_close_test.%1.log").arg(QCoreApplication::applicationPid()));

FireEvent FakeEventHook() {
  void* engine = dlopen(REPORT_TEST_BIN_DIR "/../fakes/v7/RPE32.DLL", RTLD_NOW | RTLD_NOLOAD);
  return engine ? reinterpret_cast<FireEvent>(dlsym(engine, "FakeRpeFireEvent")) : nullptr;
}

int FireClose() {
  return FakeEventHook()(RPE_CLOSE_PRINT_WINDOW_EVENT, sizeof(RpeGeneralPrintWindowEventInfo), 7);
}

QStringList LogLines(const QString& call) {
  QFile file(kLog);
  file.open(QIODevice::ReadOnly);
  QStringList lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
    if (line.startsWith(call + " ")) lines << line;
  return lines;
}

// Runs the program's main block, with `during` called once the report has
// been started; a run that does not end within ten seconds fails.
int RunMainBlock(const std::function<void()>& during, const std::function<void()>& after = {}) {
  setenv("LD_LIBRARY_PATH", REPORT_TEST_BIN_DIR "/../fakes/v7", 1);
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
  if (qgetenv("WINDOW_SCENARIO") != "close_twice") GTEST_SKIP();
  QElapsedTimer sinceFirstClose;
  const int code = RunMainBlock([&] {
    EXPECT_TRUE(CloseOnWindowClose);
    EXPECT_EQ(FireClose(), 1);  // the window may close
    sinceFirstClose.start();
    // A second close within the second does not restart the countdown.
    QTimer::singleShot(500, [] { EXPECT_EQ(FireClose(), 1); });
  });
  EXPECT_EQ(code, 0);
  EXPECT_GE(sinceFirstClose.elapsed(), 950);
  EXPECT_LT(sinceFirstClose.elapsed(), 1450);
}

TEST(WindowClose, CloseAfterAnErrorStartsNothing) {
  if (qgetenv("WINDOW_SCENARIO") != "error_then_close") GTEST_SKIP();
  bool timerStarted = true;
  const int code = RunMainBlock(
      [] {
        QTimer answerer;  // confirms the error dialog
        QObject::connect(&answerer, &QTimer::timeout, [] {
          if (QWidget* dialog = QApplication::activeModalWidget()) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(dialog, &enter);
          }
        });
        answerer.start(20);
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

TEST(WindowClose, PrintSetupButtonOnlyForExactlyTrue) {
  const QByteArray expected = qgetenv("PRINT_SETUP_EXPECTED");
  if (qgetenv("WINDOW_SCENARIO") != "print_setup") GTEST_SKIP();
  RunMainBlock([] { EXPECT_EQ(FireClose(), 1); });
  const QStringList options = LogLines("RpeSetWindowOptions");
  ASSERT_EQ(options.size(), 1);
  EXPECT_EQ(options.first().split(' ').value(12), QString::fromLatin1(expected)) << options.first().toStdString();
}

}  // namespace
