#pragma once
// The Qt window behind a TForm (inside the framework only).
#include <QWidget>

namespace forms {

class TForm;

class FormWindow : public QWidget {
 public:
  explicit FormWindow(TForm* form);

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The desktop's Close (window manager's close request) closes the form.
  void closeEvent(QCloseEvent* event) override;

 private:
  TForm* form_;
};

}  // namespace forms
