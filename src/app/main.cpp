// The main block of Report.
#include "app/report1.h"
#include "forms/application.h"
#include "report_icon.xpm"

int main(int argc, char** argv) {
  return forms::RunProgram(argc, argv, [] {
    forms::Application.SetIcon(report_icon);
    forms::Application.Initialize();
    forms::Application.SetTitle("");
    // The form is set up before Run, because its first activation is what starts the print run.
    forms::Application.CreateForm(Form1);
    forms::Application.Run();
  });
}
