// A small program on the framework, for the tests that run it as a process
// without a display. What it does is chosen by its first argument.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/exceptions.h"

namespace {

// The flush hands each line over at once, so whoever reads the stream sees it while the program is
// still waiting, and an abrupt end loses nothing already said.
void Say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

class SayWhenDestroyed : public forms::TComponent {
 public:
  explicit SayWhenDestroyed(forms::TComponent* owner) : TComponent(owner) {}
  ~SayWhenDestroyed() override { Say("component destroyed"); }
};

// "form": closes itself in its first activation; "session": waits.
class ProbeForm : public forms::TForm {
 public:
  // Read at activation rather than at construction, so it has to be set before the form is run.
  static inline bool closeAtOnce = true;
  void ReadStoredForm() override {
    SetBorderStyle(forms::TFormBorderStyle::bsNone);
    SetClientWidth(122);
    SetClientHeight(39);
    // No pointer is kept: the form is its owner, and the message shows when the component goes.
    new SayWhenDestroyed(this);
    OnActivate = [this](forms::TComponent*) {
      Say("activated");
      if (closeAtOnce) Close();
    };
  }
};

ProbeForm* Form = nullptr;

void RunForm() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A std::string must not be built from a null pointer, so an unset variable prints like an empty
  // one.
  Say(std::string("runtime ") + (runtime ? runtime : ""));
  Say("platform " + QGuiApplication::platformName().toStdString() +
      (QGuiApplication::isRightToLeft() ? " rtl" : " ltr"));
  Say("name [" + QGuiApplication::applicationName().toStdString() + "]");
  forms::Application.CreateForm(Form);
  forms::Application.Run();
}

}  // namespace

int main(int argc, char** argv) {
  // Copied before RunProgram is given argc and argv, so later changes to them cannot affect the
  // choice. No argument, or an unknown one, only initializes the application.
  const std::string what = argc > 1 ? argv[1] : "";
  return forms::RunProgram(argc, argv, [&] {
    forms::Application.Initialize();
    if (what == "dialog") {
      const int result = forms::MessageDlg("Report not found\r\n\n(Please refer x for usage context)",
                                           forms::TMsgDlgType::mtError, forms::TMsgDlgBtn::mbOK, 0);
      Say("returned " + std::to_string(result));
    } else if (what == "abort") {
      forms::Abort();
    } else if (what == "form") {
      RunForm();
    } else if (what == "session") {
      ProbeForm::closeAtOnce = false;
      RunForm();
    }
  });
}
