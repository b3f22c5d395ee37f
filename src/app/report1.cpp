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
  Started = true;
  PrintReport();
}

void TForm1::Rpe1Error(component::TRpe*, int16_t, const std::string&, bool&) {
  CloseOnWindowClose = false;
  DelayedCloser->SetEnabled(false);
  const std::string message = Rpe1->LastErrorString() + "\r\n\n" + "(Please refer " +
                              UsagePageAddress() + " for usage context)";
  forms::MessageDlg(message, forms::TMsgDlgType::mtError, forms::TMsgDlgBtn::mbOK, 0);
  Close();
}

void TForm1::Rpe1wOnCloseWindow(uint64_t, bool&) {
  if (CloseOnWindowClose) DelayedCloser->SetEnabled(true);
}

void TForm1::DelayedCloserTimer(forms::TComponent*) { Close(); }
