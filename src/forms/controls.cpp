/*
 * Implements the panel and label as thin components over Qt widgets. A panel's frame is a child of
 * the form's window and a label is a child of a panel's frame, so each widget has both a Qt parent
 * and a component that deletes it. Setters pass straight through to the widget.
 */
#include "forms/controls.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPainter>

#include "forms/form.h"
#include "forms/qt_graphics.h"

namespace forms {

namespace {

// A raised frame with its caption centred, as a panel shows it.
class PanelFrame : public QFrame {
 public:
  explicit PanelFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
  }
  void SetCaption(const QString& caption) {
    caption_ = caption;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
  }

 private:
  QString caption_;
};

}  // namespace

TPanel::TPanel(TComponent* owner, TForm* parent)
    : TComponent(owner), frame_(new PanelFrame(parent->Widget())) {
  // Qt does not show a child added to an already visible parent by itself.
  frame_->show();
}

// The QPointer turns null if the Qt parent has deleted the frame first, and deleting null does
// nothing.
TPanel::~TPanel() { delete frame_.data(); }

void TPanel::SetAlign(TAlign align) {
  // The form's window must already have a layout, since both branches use it unchecked.
  QLayout* layout = frame_->parentWidget()->layout();
  if (align == TAlign::alClient) {
    layout->addWidget(frame_);
  } else {
    layout->removeWidget(frame_);
  }
}

void TPanel::SetBevelWidth(int width) { frame_->setLineWidth(width); }

void TPanel::SetCaption(const std::string& caption) {
  // The cast holds because the constructor puts nothing but a PanelFrame into frame_.
  static_cast<PanelFrame*>(frame_.data())->SetCaption(QString::fromStdString(caption));
}

void TPanel::SetTabOrder(int /*order*/) {
  // A panel takes no focus itself, so there is no order to keep.
}

QWidget* TPanel::Widget() const { return frame_; }

TLabel::TLabel(TComponent* owner, TPanel* parent)
    : TComponent(owner), label_(new QLabel(parent->Widget())) {
  // Plain text keeps markup in a caption literal: "<b>" shows as three characters.
  label_->setTextFormat(Qt::PlainText);
  label_->show();
}

TLabel::~TLabel() { delete label_.data(); }

QLabel* TLabel::Widget() const { return label_; }

void TLabel::SetBounds(int left, int top, int width, int height) {
  label_->setGeometry(left, top, width, height);
  // The size given is replaced at once by the one the text needs, so only left and top last.
  label_->adjustSize();
}

void TLabel::SetCaption(const std::string& caption) {
  label_->setText(QString::fromStdString(caption));
  label_->adjustSize();
}

void TLabel::SetFont(const TFont& font) {
  label_->setFont(ToQFont(font));
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, ToQColor(font.Color));
  label_->setPalette(palette);
  label_->adjustSize();
}

}  // namespace forms
