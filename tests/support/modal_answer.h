#pragma once
// Answers modal dialogs from within their own modal loop.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace test_support {

// While it lives, every dialog of type T that becomes the active modal widget
// is handed to `answer`, which is expected to close it.
template <class T = QWidget>
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(T*)> answer) : answer_(std::move(answer)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      ++seen_;
      answer_(dialog);
    });
    poll_.start(5);
  }
  int seen() const { return seen_; }

 private:
  std::function<void(T*)> answer_;
  QTimer poll_;
  int seen_ = 0;
};

}  // namespace test_support
