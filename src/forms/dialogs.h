#pragma once
#include <string>

namespace forms {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbOK };
constexpr int mrOk = 1;

// The framework's modal message dialog (for mtError: caption "Fehler", the
// stop icon). The text is bytes as given, shown as UTF-8. Without a display
// it writes caption and text to standard error and counts as confirmed.
int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgBtn buttons, int helpContext);

}  // namespace forms
