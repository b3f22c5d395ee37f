#include "engine/window/progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <optional>

#include "support/scoped_env.h"

namespace {

using namespace std::chrono_literals;

QProgressDialog* ShownDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QProgressDialog*>(widget);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

TEST(ProgressTest, ShowsTheCountsAndCancelStopsTheRun) {
  auto monitor = rpe::MakeProgressMonitor(true, QStringLiteral("Sales"), 0ms);
  monitor->progress(120, 45);
  QProgressDialog* dialog = ShownDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sales"));
  EXPECT_FALSE(dialog->isModal());
  const QLabel* label = dialog->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Records read: 120\nRecords selected: 45"));
  EXPECT_FALSE(monitor->cancelled());

  QPushButton* cancel = dialog->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_TRUE(monitor->cancelled());

  monitor.reset();
  EXPECT_EQ(ShownDialog(), nullptr);
}

TEST(ProgressTest, ShowsNothingWhenSwitchedOffOrWithoutADisplay) {
  for (bool display : {true, false}) {
    SCOPED_TRACE(display ? "switched off" : "no display");
    std::optional<test_support::NoDisplayEnv> headless;
    if (!display) headless.emplace();
    auto monitor = rpe::MakeProgressMonitor(!display, QStringLiteral("Sales"), 0ms);
    for (int n = 0; n < 1000; ++n) monitor->progress(n, n);
    EXPECT_EQ(ShownDialog(), nullptr);
    EXPECT_FALSE(monitor->cancelled());
  }
}

}  // namespace
