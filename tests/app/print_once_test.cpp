// The print procedure runs once per process, however often the form is
// activated, also from inside the error dialog's modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include "app/report1.h"
#include "forms/application.h"
#include "support/modal_answer.h"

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
    const test_support::ModalAnswer<> answerer([&](QWidget* dialog) {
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

// The error text, a CR LF and a LF, then the pointer to the usage page: the
// dialog shows one empty line between the two.
TEST(ErrorDialog, SetsTheUsageLineApartByCrLfLf) {
  EXPECT_EQ(ErrorDialogText("Report not found"),
            std::string("Report not found\r\n\n(Please refer ") + UsagePageAddress() + " for usage context)");
}

}  // namespace
