/*
 * Drives the program from its main form: the first activation prints, and afterwards an error or
 * the closed preview window closes the form.
 */
#include "app/report1.h"

#include "forms/application.h"
#include "forms/dialogs.h"

TForm1* Form1 = nullptr;
bool Started = false;
bool CloseOnWindowClose = false;
std::string WhereCondition;

void TForm1::FormCreate(forms::TComponent*) { Started = false; }

void TForm1::FormActivate(forms::TComponent*) {
  if (Started) return;
  // Set before printing, so that an activation arriving meanwhile does not print again.
  Started = true;
  PrintReport();
}

void TForm1::Rpe1Error(component::TRpe*, int16_t, const std::string&, bool&) {
  // Cleared before the dialog, so that a preview closing while it is open does not start the
  // timer.
  CloseOnWindowClose = false;
  DelayedCloser->SetEnabled(false);
  forms::MessageDlg(ErrorDialogText(Rpe1->LastErrorString()), forms::TMsgDlgType::mtError,
                    forms::TMsgDlgBtn::mbOK, 0);
  Close();
}

std::string ErrorDialogText(const std::string& error) {
  return error + "\r\n\n" + "(Please refer " + UsagePageAddress() + " for usage context)";
}

void TForm1::Rpe1wOnCloseWindow(uint64_t, bool&) {
  if (CloseOnWindowClose) DelayedCloser->SetEnabled(true);
}

void TForm1::DelayedCloserTimer(forms::TComponent*) { Close(); }
