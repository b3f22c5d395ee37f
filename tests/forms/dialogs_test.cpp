/*
 * Checks what MessageDlg shows for an error and what it answers. The call blocks until its box is
 * closed, so a ModalAnswer made beforehand acts from within it. For the checks on appearance, it
 * copies the box's properties into a SeenBox and then presses Return; the test compares the copy
 * once the call is over.
 */
#include "forms/dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "support/modal_answer.h"

namespace {

// The defaults are no icon, no text and false flags, so the expectations fail if no box was ever
// inspected.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  bool okIsDefaultAndEscape = false;
  bool applicationModal = false;
  int labelWidth = 0;
  bool labelWraps = false;
  QPoint centre;
};

SeenBox Inspect(QMessageBox* box) {
  SeenBox seen;
  seen.caption = box->windowTitle();
  seen.text = box->text();
  seen.icon = box->icon();
  for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
  // The size is tested first because front() must not be called on an empty list.
  seen.okIsDefaultAndEscape = box->buttons().size() == 1 &&
                              box->defaultButton() == box->buttons().front() &&
                              box->escapeButton() == box->buttons().front();
  seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
  // This is the object name Qt gives the text label internally. It is not part of Qt's public
  // interface, so a change there has to be followed here.
  const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  seen.labelWidth = label->width();
  seen.labelWraps = label->wordWrap();
  seen.centre = box->frameGeometry().center();
  return seen;
}

int ShowError(const std::string& text, SeenBox& seen) {
  test_support::ModalAnswer<QMessageBox> watch([&seen](QMessageBox* box) {
    // The copy must come before the key press, which closes the box.
    seen = Inspect(box);
    QTest::keyClick(box, Qt::Key_Return);
  });
  return forms::MessageDlg(text, forms::TMsgDlgType::mtError, forms::TMsgDlgBtn::mbOK, 0);
}

TEST(ErrorDialog, ShowsTheTextUnderFehlerWithTheStopIconAndOneOkButton) {
  SeenBox seen;
  EXPECT_EQ(ShowError("Report not found\r\n\n(Please refer x for usage context)", seen), forms::mrOk);
  EXPECT_EQ(seen.caption, "Fehler");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  // CR LF and LF each end a line: one empty line between the two parts.
  EXPECT_EQ(seen.text, "Report not found\n\n(Please refer x for usage context)");
  EXPECT_EQ(seen.buttons, QStringList{"OK"});
  EXPECT_TRUE(seen.okIsDefaultAndEscape);
  EXPECT_TRUE(seen.applicationModal);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE((seen.centre - screen.center()).manhattanLength(), 4);
}

TEST(ErrorDialog, ShowsBytesAsUtf8AndMarkupAsText) {
  SeenBox seen;
  // The literal is split before the "e" because "e" is a hex digit and would otherwise be read as
  // part of the \x9F escape. A lone FF byte never occurs in UTF-8, so it is shown as the
  // replacement character.
  ShowError("Gr\xC3\xB6\xC3\x9F" "e \xFF <b>bold</b>", seen);
  EXPECT_EQ(seen.text, QString::fromUtf8("Größe \uFFFD <b>bold</b>"));
}

TEST(ErrorDialog, WrapsLongTextWithinHalfTheScreen) {
  std::string text;
  // Sixty pieces of 37 characters make 2220 on a single line, with spaces as the only places to
  // break.
  for (int i = 0; i < 60; ++i) text += "Failed to obtain Version Information ";
  SeenBox seen;
  ShowError(text, seen);
  EXPECT_TRUE(seen.labelWraps);
  EXPECT_LE(seen.labelWidth, QGuiApplication::primaryScreen()->availableGeometry().width() / 2);
}

// Esc and the close box choose no button themselves; they answer mrOk because the single button is
// also the escape button.
TEST(ErrorDialog, EnterEscTheButtonAndTheCloseBoxAllAnswerOk) {
  const struct {
    const char* name;
    std::function<void(QMessageBox*)> answer;
  } cases[] = {
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }},
      {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
      {"button", [](QMessageBox* box) { box->buttons().front()->click(); }},
      {"close box", [](QMessageBox* box) { box->close(); }},
  };
  for (const auto& c : cases) {
    test_support::ModalAnswer<QMessageBox> watch(c.answer);
    EXPECT_EQ(forms::MessageDlg("text", forms::TMsgDlgType::mtError, forms::TMsgDlgBtn::mbOK, 0),
              forms::mrOk)
        << c.name;
    EXPECT_EQ(watch.seen(), 1) << c.name;
  }
}

}  // namespace
