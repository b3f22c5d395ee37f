#pragma once
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "forms/form.h"

class QEventLoop;

namespace forms {

// The application object.
class TApplication {
 public:
  // The framework's start-up hook; nothing to do on this platform.
  void Initialize();

  // The text the desktop shows for the program (the main form's window title).
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);

  // The program's icon, an XPM image, shown by the desktop for its windows.
  void SetIcon(const char* const* xpm);

  // Creates a form: `ref` is set as soon as the form is allocated, then the
  // stored description is read, every component finishes loading, OnCreate
  // runs, and the first form created becomes the main form. On an exception
  // the half-built form is destroyed, `ref` set to nullptr, and the exception
  // passed on.
  template <class T>
  void CreateForm(T*& ref) {
    ref = new T();
    try {
      Construct(ref);
    } catch (...) {
      delete ref;
      ref = nullptr;
      throw;
    }
  }

  // Shows the main form in the start-up show state, then runs the message
  // loop until the main form is closed.
  void Run();
  void Terminate();

  TForm* MainForm() const { return mainForm_; }

  // Handles an exception that leaves an event handler: EAbort silently,
  // anything else in the framework's exception message box.
  void HandleException(std::exception_ptr error);
  // The exception message box: the message, the title as caption, stop icon.
  void ShowException(const std::exception& error);

  // Runs an event handler of the framework's: an exception that leaves it
  // goes to HandleException and no further.
  void RunHandler(const std::function<void()>& handler);

  // Whether the program runs without a display (dialogs go to standard error).
  bool Headless() const { return headless_; }

 private:
  friend int RunProgram(int, char**, const std::function<void()>&);
  void Construct(TForm* form);
  void MainFormClosed();
  void FormDestroyed(TForm* form);
  // Destroys every form created, the last first.
  void DestroyForms();
  friend class TForm;
  std::string title_;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  QEventLoop* loop_ = nullptr;
  bool headless_ = false;
  bool terminated_ = false;
};

extern TApplication Application;

// Runs a program's main block: makes the GUI (offscreen without a display),
// runs `mainBlock`, and on an exception that leaves it shows the framework's
// box "Anwendungsfehler" and returns 1; otherwise returns 0. The end of the
// user's session (SIGTERM, SIGHUP, SIGINT) ends the program at once with 0
// after destroying the main form.
int RunProgram(int argc, char** argv, const std::function<void()>& mainBlock);

// Shows a window of this process, named by its id, in a state (the desktop's
// stand-in for showing a window handle with a show command). False when no
// such window exists.
bool ShowWindowById(unsigned long long windowId, TWindowState state);

}  // namespace forms
