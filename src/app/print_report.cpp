// The print procedure: one run of the report as the command line asks.
#include "app/extract_param.h"
#include "app/report1.h"
#include "forms/application.h"
#include "platform/command_line.h"

namespace {
const char* const kDefaultHtmlFile = "/tmp/reportResult.html";
}

void TForm1::PrintReport() {
  // Set before the run, so that closing the preview ends the program; Rpe1Error clears it again.
  CloseOnWindowClose = true;
  forms::Application.SetTitle("Report");
  Refresh();

  const std::string commandLine = platform::ProcessCommandLine();

  WhereCondition = ExtractParam(commandLine, "where");
  Rpe1->SetReportName(ExtractParam(commandLine, "Report"));

  Rpe1->Connect().SetServerName(ExtractParam(commandLine, "datasource"));
  Rpe1->Connect().SetUserID(ExtractParam(commandLine, "User"));
  Rpe1->Connect().SetPassword(ExtractParam(commandLine, "Password"));
  Rpe1->SetDiscardSavedData(true);
  if (!WhereCondition.empty()) Rpe1->Selection().Formula().push_back(WhereCondition);

  Rpe1->ParamFields().Retrieve();
  // Parm1 goes to index 0, Parm2 to index 1. The first missing or empty value ends the loop, so
  // Parm1[5] Parm3[7] sets only the first field. Parm1 does not match Parm10[...], since the "["
  // must follow the key directly.
  for (int n = 1;; ++n) {
    const std::string value = ExtractParam(commandLine, "Parm" + std::to_string(n));
    if (value.empty()) break;
    Rpe1->ParamFields()[n - 1].SetValue(value);
  }

  // The destination has to be chosen before Execute starts the run.
  ChooseOutput(commandLine);
  Rpe1->Execute();

  // With a preview the form stays open until the preview window closes; any other output is
  // finished here.
  if (ExtractParam(commandLine, "Output") != "toWindow") Close();
}

// Keys are found in any case, but the values are compared exactly: "tohtml" falls through to the
// printer, as a missing Output does.
void TForm1::ChooseOutput(const std::string& commandLine) {
  const std::string output = ExtractParam(commandLine, "Output");
  if (output == "toWindow") {
    Rpe1->SetOutput(component::toWindow);
    Rpe1->SetWindowEvents(true);
    if (ExtractParam(commandLine, "PrintSetupBtn") == "true")
      Rpe1->WindowButtonBar().SetPrintSetupBtn(true);
    if (ExtractParam(commandLine, "WindowState") == "wsNormal")
      Rpe1->SetWindowState(forms::TWindowState::wsNormal);
    if (ExtractParam(commandLine, "WindowState") == "wsMaximized")
      Rpe1->SetWindowState(forms::TWindowState::wsMaximized);
  } else if (output == "toHTML") {
    Rpe1->SetOutput(component::toExport);
    std::string fileName = ExtractParam(commandLine, "FileName");
    if (fileName.empty()) fileName = kDefaultHtmlFile;
    Rpe1->Export().SetFileName(fileName);
    Rpe1->Export().SetFileType(component::HTML32ext);
  } else {
    Rpe1->SetOutput(component::toPrinter);
  }
}
