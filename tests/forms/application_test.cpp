/*
 * Exercises the global Application object: building forms, running until the main form closes, the
 * title, and the handling of exceptions. A FormFixture's script decides what the test form does,
 * and its log records what happened in which order. Run and message boxes block, so whatever must
 * happen inside them is arranged beforehand, through OnActivate, a zero timer or a ModalAnswer.
 * Application outlives each test, so the tests that set a title clear it again at their end.
 */
#include "forms/application.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <stdexcept>

#include "support/modal_answer.h"
#include "test_form.h"

namespace {

using forms::Application;
using forms_test::FormFixture;
using Log = std::vector<std::string>;

// The start-up show command for one test.
class ShowCommand {
 public:
  // The final 1 overwrites a value already set. The destructor removes the variable instead of
  // restoring it, so later tests start without a show command.
  explicit ShowCommand(const char* value) { setenv("REPORT_SHOWCMD", value, 1); }
  ~ShowCommand() { unsetenv("REPORT_SHOWCMD"); }
};

TEST(CreateForm, ReadsTheFormThenLoadsEveryComponentThenRunsOnCreate) {
  FormFixture fixture;
  forms_test::TestForm* first = fixture.Make();
  EXPECT_EQ(fixture.script.log, (Log{"ReadStoredForm", "Loaded A", "Loaded B", "OnCreate"}));
  EXPECT_EQ(Application.MainForm(), first);
  // internalWinId only reports an existing window; winId would create one on demand and the check
  // could not fail.
  EXPECT_NE(first->Widget()->internalWinId(), 0u);  // the window is made ...
  EXPECT_FALSE(first->Widget()->isVisible());       // ... and hidden
  // A second form must not take over as main form.
  fixture.Make();
  EXPECT_EQ(Application.MainForm(), first);
}

// A failure in Loaded must keep OnCreate from running, and in both cases the components go in
// reverse order, B before A.
TEST(CreateForm, DestroysTheHalfBuiltFormAndPassesTheExceptionOn) {
  const struct {
    const char* name;
    bool failInLoaded;
    bool failInCreate;
    Log log;
  } cases[] = {
      {"Loaded", true, false,
       {"ReadStoredForm", "Loaded A", "Loaded B", "destroyed B", "destroyed A"}},
      {"OnCreate", false, true,
       {"ReadStoredForm", "Loaded A", "Loaded B", "OnCreate", "destroyed B", "destroyed A"}},
  };
  for (const auto& c : cases) {
    FormFixture fixture;
    fixture.script.failInLoaded = c.failInLoaded;
    fixture.script.failInCreate = c.failInCreate;
    forms_test::TestForm* form = nullptr;
    EXPECT_THROW(Application.CreateForm(form), forms::EConvertError) << c.name;
    // The caller's pointer must not be left pointing at the destroyed form.
    EXPECT_EQ(form, nullptr) << c.name;
    EXPECT_EQ(fixture.script.log, c.log) << c.name;
    // A form that failed must not stay registered as the main form either.
    EXPECT_EQ(Application.MainForm(), nullptr) << c.name;
  }
}

// The first case closes the form inside OnActivate itself; the other two queue the close, so it
// arrives once events are processed. Widget()->close() takes Qt's close event path instead of
// calling Close directly. Run has no time limit here, so a missed close shows as a hanging test.
TEST(Run, EndsWhenTheMainFormIsClosed) {
  const struct {
    const char* name;
    std::function<void(forms::TForm*)> onActivate;
  } cases[] = {
      {"within the first activation", [](forms::TForm* form) { form->Close(); }},
      {"from the loop",
       [](forms::TForm* form) { QTimer::singleShot(0, [form] { form->Close(); }); }},
      {"by the desktop's close request",
       [](forms::TForm* form) { QTimer::singleShot(0, [form] { form->Widget()->close(); }); }},
  };
  for (const auto& c : cases) {
    FormFixture fixture;
    fixture.script.onActivate = c.onActivate;
    forms_test::TestForm* form = fixture.Make();
    Application.Run();
    EXPECT_EQ(fixture.Count("OnActivate"), 1) << c.name;
    // The form stays on screen until the program destroys it.
    EXPECT_TRUE(form->Widget()->isVisible()) << c.name;
  }
}

TEST(Run, ShowCommandThreeMaximisesTheForm) {
  ShowCommand command("3");
  FormFixture fixture;
  fixture.script.onActivate = [](forms::TForm* form) {
    // The inner lambda copies the pointer, because the parameter is gone when the timer fires.
    QTimer::singleShot(0, [form] { form->Close(); });
  };
  forms_test::TestForm* form = fixture.Make();
  Application.Run();
  EXPECT_EQ(fixture.Count("OnActivate"), 1);
  EXPECT_EQ(form->WindowState(), forms::TWindowState::wsMaximized);
  EXPECT_EQ(form->Widget()->size(), QGuiApplication::primaryScreen()->availableGeometry().size());
}

TEST(Run, ShowCommandSevenActivatesOnlyWhenTheUserRestores) {
  ShowCommand command("7");
  FormFixture fixture;
  fixture.script.onActivate = [](forms::TForm* form) { QTimer::singleShot(0, [form] { form->Close(); }); };
  forms_test::TestForm* form = fixture.Make();
  bool minimisedAndWaiting = false;
  // Fires inside Run's loop. State and count must be noted before showNormal changes them: no
  // activation before the restore, one after it.
  QTimer::singleShot(0, [&] {
    minimisedAndWaiting = form->WindowState() == forms::TWindowState::wsMinimized &&
                          fixture.Count("OnActivate") == 0;
    form->Widget()->showNormal();  // the desktop's restore
  });
  Application.Run();
  EXPECT_TRUE(minimisedAndWaiting);
  EXPECT_EQ(fixture.Count("OnActivate"), 1);
  EXPECT_EQ(form->WindowState(), forms::TWindowState::wsNormal);
  EXPECT_EQ(form->Widget()->size(), QSize(122, 39));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Halving an even width (122) and an odd height (39) can round by a pixel in each direction, and
  // manhattanLength adds the two.
  EXPECT_LE((form->Widget()->geometry().center() - screen.center()).manhattanLength(), 2);
}

// A title set while no form exists is kept and given to the main form when that is made.
TEST(Title, IsTheMainFormsWindowTitle) {
  Application.SetTitle("Kept");
  FormFixture fixture;
  forms_test::TestForm* main = fixture.Make();
  forms_test::TestForm* other = fixture.Make();
  EXPECT_EQ(main->Widget()->windowTitle(), "Kept");
  Application.SetTitle("Report");
  EXPECT_EQ(main->Widget()->windowTitle(), "Report");
  EXPECT_EQ(other->Widget()->windowTitle(), "Report");  // its own caption
  Application.SetTitle("");
}

TEST(HandleException, DropsTheSilentAbort) {
  test_support::ModalAnswer<QMessageBox> watch([](QMessageBox* box) { box->close(); });
  Application.RunHandler([] { forms::Abort(); });
  // Gives a box that was merely queued the chance to come up and be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(watch.seen(), 0);
}

// The stop is added only where it is missing: the first text gains one, while "broken." stays as
// it is.
TEST(HandleException, ShowsAnythingElseUnderTheTitleWithAFullStop) {
  const struct {
    const char* name;
    std::function<void()> raise;
    const char* text;
  } cases[] = {
      {"framework", [] { throw forms::EConvertError("'7.0' ist kein gültiger Integerwert"); },
       "'7.0' ist kein gültiger Integerwert."},
      {"standard", [] { throw std::runtime_error("broken."); }, "broken."},
  };
  Application.SetTitle("Report");
  for (const auto& c : cases) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box is read while it is open, since it cannot be relied on after RunHandler returns;
    // closing it is what lets RunHandler return.
    test_support::ModalAnswer<QMessageBox> watch([&](QMessageBox* box) {
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->close();
    });
    Application.RunHandler(c.raise);
    EXPECT_EQ(watch.seen(), 1) << c.name;
    EXPECT_EQ(caption, "Report") << c.name;
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(icon, QMessageBox::Critical) << c.name;
  }
  Application.SetTitle("");
}

}  // namespace
