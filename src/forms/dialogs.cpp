/*
 * Maps a dialog type to a caption and icon, shows the message box and reports OK whatever way the
 * box was closed.
 */
#include "forms/dialogs.h"

#include "forms/application.h"
#include "forms/message_box.h"

namespace forms {

namespace {

struct DialogLook {
  std::string caption;
  QMessageBox::Icon icon;
};

DialogLook LookOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return {"Warnung", QMessageBox::Warning};
    case TMsgDlgType::mtError:
      return {"Fehler", QMessageBox::Critical};
    case TMsgDlgType::mtInformation:
      return {"Information", QMessageBox::Information};
    case TMsgDlgType::mtConfirmation:
      return {"Bestätigen", QMessageBox::Question};
    case TMsgDlgType::mtCustom:
      break;
  }
  // A custom dialog has no caption of its own and takes the application title as it stands at the
  // time of the call.
  return {Application.Title(), QMessageBox::NoIcon};
}

}  // namespace

int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgBtn /*buttons: OK only*/,
               int /*helpContext: no help on this platform*/) {
  const DialogLook look = LookOf(type);
  ShowMessageBox(look.caption, message, look.icon);
  return mrOk;
}

}  // namespace forms
