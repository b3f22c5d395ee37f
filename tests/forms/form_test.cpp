/*
 * Checks how a form looks and behaves once it is shown: size, place, fonts, activation, closing
 * and painting. The tests make forms through a FormFixture and then read the Qt widgets beneath
 * them directly. The fixture's script supplies OnActivate, and its log tells how often that ran.
 * Activation and painting can depend on the event loop, so some tests process events or wait for a
 * condition before they check.
 */
#include "forms/form.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "test_form.h"

namespace {

using forms_test::FormFixture;

TEST(Form, IsAFramelessFixedPanelCentredOnTheScreen) {
  FormFixture fixture;
  forms_test::TestForm* form = fixture.Make();
  form->Show();
  QWidget* window = form->Widget();

  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window->size(), QSize(122, 39));
  // Equal minimum and maximum sizes are what keeps a Qt widget from being resized.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_TRUE(window->autoFillBackground());
  EXPECT_EQ(window->palette().color(QPalette::Window), window->palette().color(QPalette::Button));
  EXPECT_EQ(window->font().pixelSize(), 11);

  auto* panel = qobject_cast<QFrame*>(form->Panel1->Widget());
  EXPECT_EQ(panel->geometry(), window->rect());
  EXPECT_EQ(panel->frameShape(), QFrame::Panel);
  EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
  EXPECT_EQ(panel->lineWidth(), 3);

  QLabel* label = form->Label1->Widget();
  EXPECT_EQ(label->parentWidget(), panel);
  // The position is relative to the panel, which is the label's parent, not to the screen.
  EXPECT_EQ(label->pos(), QPoint(12, 8));
  EXPECT_EQ(label->size(), label->sizeHint());
  EXPECT_EQ(label->text(), "Reporting ...");
  EXPECT_EQ(label->font().pixelSize(), 19);
  EXPECT_TRUE(label->isVisible());
}

// The label's text is shown whole: in a free font of the Windows font's
// widths where that is installed, else in a font made small enough, which
// takes its stored size again when the form has the room.
TEST(Form, LabelTextIsNeverCut) {
  struct Case {
    const char* font;
    // Negative heights count pixels: -19 asks for a font of 19 pixels.
    int height;
    int clientWidth;
    const char* family;  // the font shown; empty: any
    bool smaller;        // whether the font had to be made smaller
  };
  const Case cases[] = {
      {"MS Sans Serif", -19, 122, "Liberation Sans", false},
      {"No Such Font", -19, 122, "", false},
      {"MS Sans Serif", -30, 122, "Liberation Sans", true},
      {"MS Sans Serif", -30, 400, "Liberation Sans", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.height) + " in " + std::to_string(c.clientWidth));
    FormFixture fixture;
    forms_test::TestForm* form = fixture.Make();
    // The font is set while the form still has its stored width of 122. In the last case, any
    // shrinking done at that point must be undone when the form grows to 400.
    form->Label1->SetFont({c.font, c.height, forms::TColor::clWindowText});
    form->SetClientWidth(c.clientWidth);
    form->Show();
    const QLabel* label = form->Label1->Widget();
    // contentsRect leaves out the panel's frame: at a width of 122, a 3-pixel line on both sides
    // leaves 116.
    const QRect room = qobject_cast<const QFrame*>(label->parentWidget())->contentsRect();
    const QFontMetrics metrics(label->font());
    // The intersection is the part of the label that can be seen, so text running under the frame
    // or past the panel counts as cut.
    EXPECT_GE((label->geometry() & room).width(), metrics.boundingRect(label->text()).width());
    // What replaces an unknown font depends on the machine, so that case checks neither family nor
    // size.
    if (*c.family) {
      EXPECT_EQ(QFontInfo(label->font()).family().toStdString(), c.family);
      EXPECT_EQ(label->font().pixelSize() < -c.height, c.smaller);
    }
  }
}

// The move stands for a user's own placement, which a later Show must keep.
TEST(Form, IsCentredAtItsFirstShowOnly) {
  FormFixture fixture;
  forms_test::TestForm* form = fixture.Make();
  form->Show();
  form->Widget()->move(5, 6);
  form->Widget()->hide();
  form->Show();
  EXPECT_EQ(form->Widget()->pos(), QPoint(5, 6));
}

TEST(Form, ShowRunsOnActivateBeforeItReturnsAndEachActivationAgain) {
  FormFixture fixture;
  forms_test::TestForm* form = fixture.Make();
  form->Show();
  EXPECT_EQ(fixture.Count("OnActivate"), 1);
  form->Show();  // already active: no new activation
  QCoreApplication::processEvents();
  EXPECT_EQ(fixture.Count("OnActivate"), 1);

  // Another window has to become active first, because activating a window that is already active
  // brings no new activation. The window system may answer late, hence the waiting.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }));
  form->Widget()->activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.Count("OnActivate") == 2; }));
}

// The first form made is the main form, so closing the second must leave the main form in place.
TEST(Form, CloseOfAnotherFormOnlyHidesIt) {
  FormFixture fixture;
  forms_test::TestForm* main = fixture.Make();
  forms_test::TestForm* second = fixture.Make();
  ASSERT_EQ(forms::Application.MainForm(), main);
  second->Close();  // not shown: nothing happens
  EXPECT_FALSE(second->Widget()->isVisible());
  second->Show();
  second->Close();
  EXPECT_FALSE(second->Widget()->isVisible());
  EXPECT_NE(forms::Application.MainForm(), nullptr);
}

TEST(Form, RefreshPaintsBeforeItReturnsAlsoRightAfterTheShow) {
  class PaintCounter : public QObject {
   public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      // Returning false passes the event on, so the widget still paints itself.
      return false;
    }
  } counter;
  FormFixture fixture;
  // Stays -1 if OnActivate never runs; 0 would mean that it ran but Refresh painted nothing.
  int paintsWithinActivation = -1;
  fixture.script.onActivate = [&](forms::TForm* form) {
    // As the print procedure does: the form is shown but not yet painted.
    form->Widget()->installEventFilter(&counter);
    form->Refresh();
    // Read inside the handler, because paints that come later from the event loop would prove
    // nothing about Refresh.
    paintsWithinActivation = counter.paints;
  };
  forms_test::TestForm* form = fixture.Make();
  form->Show();
  EXPECT_GE(paintsWithinActivation, 1);

  // Paints still pending from the show are worked off first, so that they are not credited to the
  // second Refresh.
  QCoreApplication::processEvents();
  counter.paints = 0;
  form->Refresh();
  EXPECT_GE(counter.paints, 1);
}

}  // namespace
