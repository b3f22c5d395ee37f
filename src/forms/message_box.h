#pragma once
// The one modal box behind the framework's dialogs and boxes (inside the
// framework only).
#include <QMessageBox>
#include <string>

namespace forms {

// Shows `text` (bytes read as UTF-8) under `caption` with one OK button that
// Enter, Esc and the close box all answer; application-modal and centred.
// Headless, writes caption and text to standard error instead and returns at
// once, as if confirmed.
void ShowMessageBox(const std::string& caption, const std::string& text, QMessageBox::Icon icon);

}  // namespace forms
