#include "forms/controls.h"

#include <QEvent>
#include <QFontInfo>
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

// A label grows with its text, and where its parent has not the room for
// that (another font than the form was made for) its font shrinks until the
// text fits, so that no character is cut.
class FittingLabel : public QLabel {
 public:
  explicit FittingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    parent->installEventFilter(this);
  }
  void SetDesignedFont(const QFont& font) {
    designed_ = font;
    Fit();
  }
  void Fit() {
    setFont(designed_);
    adjustSize();
    const int right = RoomInParent().right();
    for (int pixels = QFontInfo(font()).pixelSize() - 1; pixels > 0 && geometry().right() > right;
         --pixels) {
      QFont smaller = font();
      smaller.setPixelSize(pixels);
      setFont(smaller);
      adjustSize();
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) Fit();
    return false;
  }

 private:
  QRect RoomInParent() const {
    const auto* frame = qobject_cast<const QFrame*>(parentWidget());
    return frame ? frame->contentsRect() : parentWidget()->rect();
  }
  QFont designed_;
};

FittingLabel* Fitting(QLabel* label) { return static_cast<FittingLabel*>(label); }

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
    : TComponent(owner), label_(new FittingLabel(parent->Widget())) {
  Fitting(label_)->SetDesignedFont(label_->font());
  label_->show();
}

TLabel::~TLabel() { delete label_.data(); }

QLabel* TLabel::Widget() const { return label_; }

void TLabel::SetBounds(int left, int top, int width, int height) {
  label_->setGeometry(left, top, width, height);
  Fitting(label_)->Fit();
}

void TLabel::SetCaption(const std::string& caption) {
  label_->setText(QString::fromStdString(caption));
  Fitting(label_)->Fit();
}

void TLabel::SetFont(const TFont& font) {
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, ToQColor(font.Color));
  label_->setPalette(palette);
  Fitting(label_)->SetDesignedFont(ToQFont(font));
}

}  // namespace forms
