#pragma once
// The form unit: the main form, its handlers and the unit's globals.
#include <cstdint>
#include <string>

#include "component/trpe.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/timer.h"

class TForm1 : public forms::TForm {
 public:
  component::TRpe* Rpe1 = nullptr;
  forms::TPanel* Panel1 = nullptr;
  forms::TLabel* Label1 = nullptr;
  forms::TTimer* DelayedCloser = nullptr;

  void FormActivate(forms::TComponent* Sender);
  void Rpe1wOnCloseWindow(uint64_t WindowHandle, bool& Cancel);
  void Rpe1Error(component::TRpe* Sender, int16_t ErrorNum, const std::string& ErrorString,
                 bool& IgnoreError);
  void FormCreate(forms::TComponent* Sender);
  void DelayedCloserTimer(forms::TComponent* Sender);

  void ReadStoredForm() override;

 private:
  void PrintReport();
  void ChooseOutput(const std::string& commandLine);
};

extern TForm1* Form1;
// The print procedure has been started; it runs at most once per process.
extern bool Started;
// Set by the print procedure, cleared by an error: whether the closing of the
// preview window ends the program.
extern bool CloseOnWindowClose;
// The caller's record-selection condition.
extern std::string WhereCondition;

// Where the error dialog sends the user for the command line's usage.
std::string UsagePageAddress();
// What the error dialog says about `error`.
std::string ErrorDialogText(const std::string& error);
