/*
 * Puts a text before the user in a modal Qt box, or on standard error when the application runs
 * headless. Both routes get the text after its line ends are normalised, so they show the same
 * lines. The box runs its own event loop, so the call returns only once it is answered.
 */
#include "forms/message_box.h"

#include <QPushButton>
#include <cstdio>

#include "forms/application.h"

namespace forms {

namespace {

// CR LF and LF both end a line; the label only knows LF.
QString DisplayText(const std::string& bytes) {
  QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// Flushed before returning, so the message is out even if the process ends abruptly afterwards.
void WriteToStandardError(const std::string& caption, const QString& text) {
  const QByteArray body = text.toUtf8();
  std::fwrite(caption.data(), 1, caption.size(), stderr);
  std::fputc('\n', stderr);
  std::fwrite(body.constData(), 1, static_cast<std::size_t>(body.size()), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void ShowMessageBox(const std::string& caption, const std::string& text, QMessageBox::Icon icon) {
  const QString shown = DisplayText(text);
  if (Application.Headless()) {
    WriteToStandardError(caption, shown);
    return;
  }
  QMessageBox box(icon, QString::fromUtf8(caption), shown);
  // Outside text is never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

}  // namespace forms
