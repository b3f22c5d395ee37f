#pragma once
// Answers message boxes from within their own modal loop.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace forms_test {

// While it lives, every message box that becomes the active modal widget is
// handed to `answer`, which is expected to close it.
class ModalWatch {
 public:
  explicit ModalWatch(std::function<void(QMessageBox*)> answer) : answer_(std::move(answer)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      ++seen_;
      answer_(box);
    });
    poll_.start(5);
  }
  int Seen() const { return seen_; }

 private:
  std::function<void(QMessageBox*)> answer_;
  QTimer poll_;
  int seen_ = 0;
};

}  // namespace forms_test
