// The program's own main form, as its stored form makes it: the panel that
// the user sees while the report runs. (tests/forms checks how the framework
// shows such a form.)
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <functional>

#include "app/report1.h"
#include "forms/application.h"

namespace {

// Creates the main form as the program does, with the engine beside it,
// and hands it to `check`.
void WithMainForm(const std::function<void()>& check) {
  setenv("LD_LIBRARY_PATH", REPORT_BIN_DIR, 1);  // the stored form opens the engine
  int argc = 1;
  char name[] = "app_test";
  char* argv[] = {name, nullptr};
  const int code = forms::RunProgram(argc, argv, [&] {
    forms::Application.Initialize();
    forms::Application.CreateForm(Form1);
    check();
  });
  EXPECT_EQ(code, 0);
}

TEST(MainForm, IsTheFramelessReportingPanel) {
  WithMainForm([] {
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
}

// The panel's text is shown whole, in the fonts this system has.
TEST(MainForm, TheLabelsTextFitsInsideThePanel) {
  WithMainForm([] {
    // Laid out as it would show, without the activation that starts the print procedure.
    Form1->Widget()->layout()->activate();
    const QLabel* label = Form1->Label1->Widget();
    const auto* panel = qobject_cast<const QFrame*>(label->parentWidget());
    ASSERT_NE(panel, nullptr);
    const QRect room = panel->contentsRect();
    const QRect text = QFontMetrics(label->font()).boundingRect(label->text());
    const QRect shown = label->geometry() & room;
    EXPECT_GE(shown.width(), text.width()) << "label font " << label->font().family().toStdString() << " "
                                           << label->font().pixelSize() << "px";
    EXPECT_GE(shown.height(), QFontMetrics(label->font()).height());
  });
}

}  // namespace
