#include "forms/form_window.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "forms/application.h"
#include "forms/form.h"

namespace forms {

FormWindow::FormWindow(TForm* form) : QWidget(nullptr, Qt::Window), form_(form) {
  // Client-aligned panels fill the form through this layout.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

bool FormWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      // A minimised start must not run OnActivate before the user restores.
      if (!isMinimized()) form_->Activated();
      break;
    case QEvent::WindowDeactivate:
      form_->active_ = false;
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void FormWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    form_->ApplySize();
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) form_->Restored();
  }
  QWidget::changeEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The window stays; closing is the form's business.
  event->ignore();
  Application.RunHandler([this] { form_->Close(); });
}

}  // namespace forms
