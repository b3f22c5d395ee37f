#pragma once
#include <QPointer>
#include <string>

#include "forms/component.h"
#include "forms/graphics.h"

class QWidget;
class QFrame;
class QLabel;

namespace forms {

class TForm;

enum class TAlign { alNone, alClient };

// A panel with a raised outer bevel.
class TPanel : public TComponent {
 public:
  TPanel(TComponent* owner, TForm* parent);
  ~TPanel() override;
  void SetAlign(TAlign align);
  void SetBevelWidth(int width);
  void SetCaption(const std::string& caption);
  void SetTabOrder(int order);
  QWidget* Widget() const;

 private:
  QPointer<QFrame> frame_;
};

// A static text that sizes itself to its caption, its font made smaller
// where the parent has not the room for it.
class TLabel : public TComponent {
 public:
  TLabel(TComponent* owner, TPanel* parent);
  ~TLabel() override;
  void SetBounds(int left, int top, int width, int height);
  void SetCaption(const std::string& caption);
  void SetFont(const TFont& font);  // ParentFont False
  QLabel* Widget() const;

 private:
  QPointer<QLabel> label_;
};

}  // namespace forms
