#include "forms/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPixmap>
#include <algorithm>

#include "forms/application_error.h"
#include "forms/exceptions.h"
#include "forms/message_box.h"
#include "platform/startup_info.h"

namespace forms {

TApplication Application;

void TApplication::Initialize() {}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  if (mainForm_) mainForm_->ApplyTitle();
}

void TApplication::SetIcon(const char* const* xpm) { QApplication::setWindowIcon(QIcon(QPixmap(xpm))); }

void TApplication::Construct(TForm* form) {
  form->ReadStoredForm();
  form->LoadedAll();
  form->DoCreate();
  form->Widget()->winId();  // the window exists from now on, hidden
  forms_.push_back(form);
  if (!mainForm_) {
    mainForm_ = form;
    terminated_ = false;
    form->ApplyTitle();
  }
}

void TApplication::Run() {
  if (!mainForm_) return;
  // Placed before the start-up state is set (see PrepareFirstShow).
  mainForm_->PrepareFirstShow();
  switch (platform::StartupShowCommand()) {
    case platform::SW_SHOWMAXIMIZED:
      mainForm_->SetWindowState(TWindowState::wsMaximized);
      break;
    case platform::SW_SHOWMINNOACTIVE:
      mainForm_->SetWindowState(TWindowState::wsMinimized);
      break;
    default:
      break;
  }
  if (mainForm_->WindowState() == TWindowState::wsMinimized) {
    mainForm_->ShowMinimizedInactive();
  } else {
    mainForm_->Show();
  }
  if (terminated_) return;
  // A loop of our own: ending it leaves a modal dialog's loop running, so
  // the end takes effect when control is back here.
  QEventLoop loop;
  loop_ = &loop;
  loop.exec();
  loop_ = nullptr;
}

void TApplication::Terminate() {
  terminated_ = true;
  if (loop_) loop_->exit(0);
}

void TApplication::MainFormClosed() { Terminate(); }

void TApplication::HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // The silent abort: the operation was given up on purpose.
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(Exception("Unbekannte Ausnahme"));
  }
}

void TApplication::ShowException(const std::exception& error) {
  ShowMessageBox(title_, WithFullStop(error.what()), QMessageBox::Critical);
}

void TApplication::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplication::FormDestroyed(TForm* form) {
  std::erase(forms_, form);
  if (mainForm_ == form) {
    mainForm_ = nullptr;
    terminated_ = false;
  }
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) delete forms_.back();
}

}  // namespace forms
