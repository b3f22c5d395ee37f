#pragma once
#include <functional>
#include <memory>
#include <string>

#include "forms/component.h"
#include "forms/graphics.h"

class QWidget;

namespace forms {

using TNotifyEvent = std::function<void(TComponent* sender)>;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormBorderStyle { bsNone, bsSizeable };
enum class TPosition { poDesigned, poScreenCenter };

class FormWindow;

// A top-level form on a Qt window.
class TForm : public TComponent {
 public:
  TForm();
  ~TForm() override;

  // Stored settings.
  void SetBorderStyle(TFormBorderStyle style);
  void SetBorderIconsEmpty();
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  void SetLeft(int left);
  void SetTop(int top);
  void SetPosition(TPosition position);
  void SetColor(TColor color);
  void SetFont(const TFont& font);
  void SetCaption(const std::string& caption);
  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;

  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);

  // Asks the form to close; for the main form this ends the application
  // (the quit request takes effect when control is back in the message loop).
  void Close();
  // Invalidates the window and repaints it before returning.
  void Refresh();

  // Shows the form (centred the first time when so positioned) and activates
  // it; OnActivate runs before this returns.
  void Show();

  QWidget* Widget() const;

  // Reads the stored description: creates the components and sets every
  // stored value. Called by TApplication::CreateForm.
  virtual void ReadStoredForm() = 0;

 private:
  friend class FormWindow;
  void Activated();
  void DoCreate();
  friend class TApplication;
  // The start-up show command 7: minimised, inactive, OnActivate deferred
  // until the user restores the window.
  void ShowMinimizedInactive();
  void Restored();
  void PrepareFirstShow();
  void ApplyWindowFlags();
  void ApplySize();
  void ApplyTitle();
  std::unique_ptr<FormWindow> window_;
  TPosition position_ = TPosition::poDesigned;
  bool shownOnce_ = false;
  bool active_ = false;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  bool borderIcons_ = true;
  int clientWidth_ = -1;
  int clientHeight_ = -1;
  std::string caption_;
};

}  // namespace forms
