// The print procedure runs once per process, however often the form is
// activated, also from inside the error dialog's modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "app/report1.h"
#include "forms/application.h"

namespace {

TEST(PrintProcedure, RunsOnceOnRepeatedActivation) {
  // The real engine beside the program; the test's command line names no
  // report, so the run ends with the dialog for a missing report name.
  setenv("LD_LIBRARY_PATH", REPORT_BIN_DIR, 1);
  int argc = 1;
  char name[] = "app_test";
  char* argv[] = {name, nullptr};
  int dialogs = 0;
  std::string lastError;
  const int code = forms::RunProgram(argc, argv, [&] {
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      ++dialogs;
      EXPECT_EQ(forms::Application.Title(), "Report");
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Fehler");
      // CR LF shows as one line break, so one empty line stands before the usage line.
      EXPECT_EQ(box->text().toStdString(),
                QString("No ReportName assigned\n\n(Please refer %1 for usage context)")
                    .arg(QString::fromStdString(UsagePageAddress()))
                    .toStdString());
      EXPECT_FALSE(CloseOnWindowClose);
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(Form1->Widget(), &activate);  // must not start a second run
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(dialog, &enter);
    });
    answerer.start(20);

    forms::Application.Initialize();
    forms::Application.SetTitle("");
    forms::Application.CreateForm(Form1);
    EXPECT_FALSE(Started);
    EXPECT_EQ(forms::Application.Title(), "");
    forms::Application.Run();

    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(Form1->Widget(), &activate);
    lastError = Form1->Rpe1->LastErrorString();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(Started);
  EXPECT_EQ(lastError, "No ReportName assigned");
}

}  // namespace
