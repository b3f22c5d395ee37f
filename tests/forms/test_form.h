/*
 * Builds a form in code and records, as text lines in a shared FormScript, how far its creation,
 * loading, activation and destruction got. FormFixture owns the script and publishes it through a
 * static pointer, because CreateForm makes forms without arguments; ReadStoredForm picks it up
 * there and passes it on to the handlers and components. Set the script's flags before calling
 * Make, then compare the log.
 */
#pragma once
// A form built like the program's own (frameless 122 x 39, centred, a
// client panel with a label), with components that log the creation steps.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/exceptions.h"
#include "forms/form.h"

namespace forms_test {

struct FormScript {
  std::vector<std::string> log;
  bool failInLoaded = false;
  bool failInCreate = false;
  std::function<void(forms::TForm*)> onActivate;
};

class LoggingComponent : public forms::TComponent {
 public:
  LoggingComponent(forms::TComponent* owner, FormScript& script, std::string name, bool fail)
      : TComponent(owner), script_(script), name_(std::move(name)), fail_(fail) {}
  // Writes to the script by reference, so the script must outlive every form that holds such a
  // component.
  ~LoggingComponent() override { script_.log.push_back("destroyed " + name_); }
  void Loaded() override {
    script_.log.push_back("Loaded " + name_);
    // The entry is logged before the throw, so the log names the component that failed.
    if (fail_) throw forms::EConvertError("cannot load " + name_);
  }

 private:
  FormScript& script_;
  std::string name_;
  bool fail_;
};

class TestForm : public forms::TForm {
 public:
  // The script of the next forms made (CreateForm makes them with new T()).
  static inline FormScript* script = nullptr;

  forms::TPanel* Panel1 = nullptr;
  forms::TLabel* Label1 = nullptr;

  void ReadStoredForm() override {
    // Bound once here: the handlers below keep this script even after the static pointer is reset
    // or moved to another fixture.
    FormScript& s = *script;
    s.log.push_back("ReadStoredForm");
    SetLeft(24);
    SetTop(612);
    SetBorderStyle(forms::TFormBorderStyle::bsNone);
    SetBorderIconsEmpty();
    SetClientWidth(122);
    SetClientHeight(39);
    SetPosition(forms::TPosition::poScreenCenter);
    SetColor(forms::TColor::clBtnFace);
    SetFont({"MS Sans Serif", -11, forms::TColor::clWindowText});
    SetCaption("Report");
    OnCreate = [&s](forms::TComponent*) {
      s.log.push_back("OnCreate");
      if (s.failInCreate) throw forms::EConvertError("cannot create");
    };
    OnActivate = [&s, this](forms::TComponent*) {
      s.log.push_back("OnActivate");
      if (s.onActivate) s.onActivate(this);
    };
    Panel1 = new forms::TPanel(this, this);
    Panel1->SetAlign(forms::TAlign::alClient);
    Panel1->SetBevelWidth(3);
    Label1 = new forms::TLabel(this, Panel1);
    Label1->SetBounds(12, 8, 102, 24);
    Label1->SetCaption("Reporting ...");
    Label1->SetFont({"MS Sans Serif", -19, forms::TColor::clWindowText});
    new LoggingComponent(this, s, "A", false);
    new LoggingComponent(this, s, "B", s.failInLoaded);
  }
};

// Makes test forms from a script of its own and destroys them at the end.
class FormFixture {
 public:
  FormFixture() { TestForm::script = &script; }
  // The forms go in reverse order of creation, and in the destructor's body, while the script
  // member still exists to take their "destroyed" entries.
  ~FormFixture() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) delete *it;
    TestForm::script = nullptr;
  }
  TestForm* Make() {
    TestForm* form = nullptr;
    forms::Application.CreateForm(form);
    // Not reached if CreateForm throws, so only forms from completed calls are deleted later.
    made_.push_back(form);
    return form;
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(script.log.begin(), script.log.end(), entry));
  }
  FormScript script;

 private:
  std::vector<TestForm*> made_;
};

}  // namespace forms_test
