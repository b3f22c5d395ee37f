// The stored form of TForm1: every value that shapes what the user sees or
// how the program behaves, in the order it is read: the form's own values,
// Panel1 with Label1, Rpe1, DelayedCloser.
#include "app/report1.h"

using namespace forms;

void TForm1::ReadStoredForm() {
  SetLeft(24);  // overridden by the centred position
  SetTop(612);
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetBorderIconsEmpty();
  SetClientWidth(122);
  SetClientHeight(39);
  SetPosition(TPosition::poScreenCenter);
  SetColor(TColor::clBtnFace);
  SetFont({"MS Sans Serif", -11, TColor::clWindowText});
  SetCaption("Report");
  OnCreate = [this](TComponent* sender) { FormCreate(sender); };
  OnActivate = [this](TComponent* sender) { FormActivate(sender); };

  Panel1 = new TPanel(this, this);
  Panel1->SetAlign(TAlign::alClient);
  Panel1->SetBevelWidth(3);
  Panel1->SetTabOrder(0);

  Label1 = new TLabel(this, Panel1);
  Label1->SetBounds(12, 8, 102, 24);
  Label1->SetCaption("Reporting ...");
  Label1->SetFont({"MS Sans Serif", -19, TColor::clWindowText});

  Rpe1 = new component::TRpe(this);
  Rpe1->SetLoadEngineOnUse(false);
  Rpe1->OnError = [this](component::TRpe* sender, int16_t number, const std::string& text,
                         bool& ignore) { Rpe1Error(sender, number, text, ignore); };
  Rpe1->wOnCloseWindow = [this](uint64_t window, bool& cancel) {
    Rpe1wOnCloseWindow(window, cancel);
  };

  DelayedCloser = new TTimer(this);
  DelayedCloser->SetEnabled(false);
  DelayedCloser->OnTimer = [this](TComponent* sender) { DelayedCloserTimer(sender); };
}
