#include "forms/form.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "forms/application.h"
#include "forms/form_window.h"
#include "forms/qt_graphics.h"

namespace forms {

namespace {

// Ends a loop when the window that it filters is exposed.
class ExposeWatch : public QObject {
 public:
  explicit ExposeWatch(QEventLoop& loop) : loop_(loop) {}
  bool eventFilter(QObject* window, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(window)->isExposed()) loop_.quit();
    return false;
  }

 private:
  QEventLoop& loop_;
};

// The display server exposes a window shortly after it is shown (on X11 once
// the window manager has mapped it); until then a repaint paints nothing.
// The wait is bounded, so that a display that never exposes cannot hold the
// program.
void WaitUntilExposed(QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (!handle || !window->isVisible() || window->isMinimized() || handle->isExposed()) return;
  QEventLoop loop;
  ExposeWatch watch(loop);
  handle->installEventFilter(&watch);
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Offscreen windows have no stacking order, and the platform warns on a raise.
void BringToFront(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
  window->activateWindow();
}

}  // namespace

TForm::TForm() : TComponent(nullptr), window_(std::make_unique<FormWindow>(this)) {}

TForm::~TForm() {
  // The components' widgets live on the window: they go first.
  DestroyComponents();
  Application.FormDestroyed(this);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  ApplyWindowFlags();
  ApplySize();
}

void TForm::SetBorderIconsEmpty() {
  borderIcons_ = false;
  ApplyWindowFlags();
}

void TForm::SetClientWidth(int width) {
  clientWidth_ = width;
  ApplySize();
}

void TForm::SetClientHeight(int height) {
  clientHeight_ = height;
  ApplySize();
}

void TForm::SetLeft(int left) { window_->move(left, window_->y()); }

void TForm::SetTop(int top) { window_->move(window_->x(), top); }

void TForm::SetPosition(TPosition position) { position_ = position; }

void TForm::SetColor(TColor color) {
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  window_->setPalette(palette);
  window_->setAutoFillBackground(true);
}

void TForm::SetFont(const TFont& font) {
  window_->setFont(ToQFont(font));
  QPalette palette = window_->palette();
  palette.setColor(QPalette::WindowText, ToQColor(font.Color));
  window_->setPalette(palette);
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  ApplyTitle();
}

TWindowState TForm::WindowState() const {
  const Qt::WindowStates state = window_->windowState();
  if (state & Qt::WindowMinimized) return TWindowState::wsMinimized;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
  switch (state) {
    case TWindowState::wsNormal:
      window_->setWindowState(Qt::WindowNoState);
      break;
    case TWindowState::wsMinimized:
      window_->setWindowState(Qt::WindowMinimized);
      break;
    case TWindowState::wsMaximized:
      window_->setWindowState(Qt::WindowMaximized);
      break;
  }
}

void TForm::Close() {
  if (Application.MainForm() == this) {
    Application.MainFormClosed();
    return;
  }
  window_->hide();
}

void TForm::Refresh() {
  WaitUntilExposed(window_.get());
  window_->update();
  window_->repaint();
}

void TForm::Show() {
  PrepareFirstShow();
  // Showing means showing normally (or maximised), never as an icon.
  if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
  window_->show();
  BringToFront(window_.get());
  // A desktop activates asynchronously; the first activation has to run
  // within the show, and the desktop's own one then finds the form active.
  Activated();
}

QWidget* TForm::Widget() const { return window_.get(); }

void TForm::Activated() {
  if (active_) return;
  active_ = true;
  Application.RunHandler([this] {
    if (OnActivate) OnActivate(this);
  });
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::ShowMinimizedInactive() {
  PrepareFirstShow();
  window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
  window_->showMinimized();
}

void TForm::Restored() {
  if (!window_->isVisible()) return;
  window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
  BringToFront(window_.get());
  Activated();
}

void TForm::PrepareFirstShow() {
  if (shownOnce_) return;
  shownOnce_ = true;
  if (position_ != TPosition::poScreenCenter) return;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QSize size = window_->frameGeometry().size();
  window_->move(screen.x() + (screen.width() - size.width()) / 2,
                screen.y() + (screen.height() - size.height()) / 2);
  // The window takes the place now: on X11 a minimised window that gets a
  // new geometry during its show is mapped normal instead of as an icon.
  if (QWindow* handle = window_->windowHandle()) handle->setGeometry(window_->geometry());
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Window;
  if (borderStyle_ == TFormBorderStyle::bsNone) {
    flags |= Qt::FramelessWindowHint;
  } else if (!borderIcons_) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  }
  window_->setWindowFlags(flags);
}

void TForm::ApplySize() {
  if (clientWidth_ < 0 || clientHeight_ < 0) return;
  const bool maximised = window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
  if (borderStyle_ == TFormBorderStyle::bsSizeable || maximised) {
    // A maximised form takes the screen; only a normal bsNone form is fixed.
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!maximised) window_->resize(clientWidth_, clientHeight_);
  } else {
    window_->setFixedSize(clientWidth_, clientHeight_);
  }
}

void TForm::ApplyTitle() {
  // The main form's window carries the application's title: that is what
  // the desktop lists for the program.
  const std::string& title = Application.MainForm() == this ? Application.Title() : caption_;
  window_->setWindowTitle(QString::fromStdString(title));
}

}  // namespace forms
