// The panel's text is shown whole, in the fonts this system has.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>

#include "app/report1.h"
#include "forms/application.h"

namespace {

TEST(PanelFit, TheLabelsTextFitsInsideThePanel) {
  setenv("LD_LIBRARY_PATH", REPORT_BIN_DIR, 1);
  int argc = 1;
  char name[] = "app_test";
  char* argv[] = {name, nullptr};
  forms::RunProgram(argc, argv, [] {
    forms::Application.Initialize();
    forms::Application.CreateForm(Form1);
    // Laid out as it would show, without the activation that starts the print procedure.
    Form1->Widget()->layout()->activate();

    const QLabel* label = Form1->Label1->Widget();
    const auto* panel = qobject_cast<const QFrame*>(label->parentWidget());
    ASSERT_NE(panel, nullptr);
    const QRect room = panel->contentsRect();
    const QRect text = QFontMetrics(label->font()).boundingRect(label->text());
    const QRect shown = label->geometry() & room;
    EXPECT_GE(shown.width(), text.width()) << "label font " << label->font().family().toStdString()
                                           << " " << label->font().pixelSize() << "px";
    EXPECT_GE(shown.height(), QFontMetrics(label->font()).height());
    EXPECT_EQ(label->text(), QStringLiteral("Reporting ..."));
  });
}

}  // namespace
