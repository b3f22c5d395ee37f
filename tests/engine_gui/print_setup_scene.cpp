// For the screenshots: the engine's preview window of a report of several
// pages, with its print-setup dialog opened from the button bar as a user
// would. Runs until it is ended.
#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include "engine/window/preview.h"
#include "engine/window/preview_window.h"
#include "engine_gui/report_runs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  rpe::PreviewRequest request;
  request.reportTitle = QStringLiteral("Sales");
  request.run = engine_gui_test::TableRun(QStringLiteral("Sales"), 400);
  request.buttons.printSetup = true;
  rpe::PreviewWindow* window = rpe::OpenPreview(request);
  QTimer::singleShot(1000, window, [window] {
    if (auto* button = window->findChild<QToolButton*>(QStringLiteral("printSetupButton"))) button->click();
  });
  return app.exec();
}
