// The program's own main form, as its stored form makes it: the panel that
// the user sees while the report runs. (tests/forms checks how the framework
// shows such a form.)
#include <gtest/gtest.h>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "app/report1.h"
#include "forms/application.h"

namespace {

TEST(MainForm, IsTheFramelessReportingPanel) {
  setenv("LD_LIBRARY_PATH", REPORT_BIN_DIR, 1);  // the stored form opens the engine
  int argc = 1;
  char name[] = "app_test";
  char* argv[] = {name, nullptr};
  const int code = forms::RunProgram(argc, argv, [] {
    forms::Application.Initialize();
    forms::Application.CreateForm(Form1);
    Form1->OnActivate = nullptr;  // shown, without running a report
    Form1->Show();
    QWidget* window = Form1->Widget();
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), QSize(122, 39));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);

    auto* panel = qobject_cast<QFrame*>(Form1->Panel1->Widget());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), window->rect());
    EXPECT_EQ(panel->lineWidth(), 3);

    QLabel* label = Form1->Label1->Widget();
    EXPECT_EQ(label->parentWidget(), panel);
    EXPECT_EQ(label->text(), "Reporting ...");
    EXPECT_EQ(label->pos(), QPoint(12, 8));
    EXPECT_FALSE(Form1->DelayedCloser->Enabled());
    EXPECT_EQ(Form1->DelayedCloser->Interval(), 1000u);
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
