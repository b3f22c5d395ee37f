#include "engine/window/progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTest>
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

// The counts in the dialog's locale, grouped by thousands also where the
// locale would leave them bare (the C locale).
TEST(ProgressTest, CountsAreGroupedByThousands) {
  struct Case {
    QLocale locale;
    QString text;
  };
  const QLocale before;
  for (const Case& c : {Case{QLocale(QLocale::English, QLocale::UnitedStates),
                             "Records read: 1,234,567\nRecords selected: 45"},
                        Case{QLocale(QLocale::German, QLocale::Germany),
                             "Records read: 1.234.567\nRecords selected: 45"},
                        Case{QLocale::c(), "Records read: 1,234,567\nRecords selected: 45"}}) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    auto monitor = rpe::MakeProgressMonitor(true, QStringLiteral("Sales"), 0ms);
    monitor->progress(1234567, 45);
    QProgressDialog* dialog = ShownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>()->text().toStdString(), c.text.toStdString());
  }
  QLocale::setDefault(before);
}

// The dialog opens at its full size over the window that is active (the
// preview), or in the middle of the screen when that window is smaller than
// the dialog (the panel, itself in the middle) or there is none, with room
// for its whole caption beside the title bar's icon and buttons.
TEST(ProgressTest, OpensCentredOnItsOwnerWithItsWholeCaption) {
  struct Case {
    const char* name;
    QString title;
    QRect owner;  // empty: no active window
    bool overOwner;
  };
  const QString longTitle = QStringLiteral("Two million rows of the yearly sales by region and month");
  const QString shortTitle = QStringLiteral("Two million rows");
  const Case cases[] = {
      {"over a larger active window", longTitle, QRect(100, 80, 900, 500), true},
      {"short caption over a larger window", shortTitle, QRect(100, 80, 900, 500), true},
      {"active window smaller than the dialog", shortTitle, QRect(0, 0, 122, 39), false},
      {"no active window", shortTitle, QRect(), false},
  };
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<QWidget> owner;
    if (!c.owner.isEmpty()) {
      owner.emplace(nullptr, Qt::FramelessWindowHint);
      owner->setGeometry(c.owner);
      owner->show();
      owner->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&*owner));
    }
    auto monitor = rpe::MakeProgressMonitor(true, c.title, 0ms);
    monitor->progress(1, 1);
    QProgressDialog* dialog = ShownDialog();
    ASSERT_NE(dialog, nullptr);
    const QSize hint = dialog->sizeHint();
    EXPECT_GE(dialog->width(), hint.width());
    EXPECT_GE(dialog->height(), hint.height());
    const QRect expected = c.overOwner ? owner->frameGeometry() : screen;
    EXPECT_LE((dialog->frameGeometry().center() - expected.center()).manhattanLength(), 2);

    // Larger counts fit the room the dialog opened with: it keeps its place.
    const QRect opened = dialog->geometry();
    monitor->progress(987654321, 987654321);
    QTest::qWait(150);
    monitor->progress(987654322, 987654321);
    EXPECT_EQ(dialog->geometry(), opened);

    // Title bars show their caption in bold, beside an icon and three buttons.
    QFont bold = dialog->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    EXPECT_GE(dialog->width() - metrics.horizontalAdvance(c.title), 6 * metrics.height());
  }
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
