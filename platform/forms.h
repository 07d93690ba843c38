// The window framework: an application object running an idle-driven message loop, and
// forms, top-level windows with stored settings and bound events. Written once
// (platform/forms.cpp) over what each backend gives (platform/backend.h).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/system_api.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;

// The program states its sizes in pixels at the system's 100 %, 96 DPI. On a screen of
// another DPI they scale with it.
constexpr int32_t kDefaultDpi = 96;
// A size stated at 96 DPI, at dpi: rounded to the nearest pixel, halves away from zero.
constexpr int32_t ScaledToDpi(int32_t pixels, int32_t dpi) {
  const int64_t scaled = int64_t(pixels) * dpi;
  return int32_t((scaled + (scaled < 0 ? -kDefaultDpi / 2 : kDefaultDpi / 2)) / kDefaultDpi);
}

struct WindowSettings {
  int left, top;      // outer frame position on the screen, at 96 DPI
  int width, height;  // outer size, frame included, at 96 DPI
  std::string caption;
};

class TForm : public TObject {
 public:
  explicit TForm(const WindowSettings& settings) : settings_(settings) {}
  ~TForm() override;

  // The window, created hidden on first demand.
  HWND Handle();
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  // The DPI of the screen the window is on: kDefaultDpi at 100 %. The window takes its stored
  // place and size at it, and follows a move to a screen of another DPI (OnDpiChanged).
  int32_t Dpi() const;
  // The close request. The program's one form is its main form, so closing it ends the
  // application's message loop.
  void Close();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TKeyPressEvent OnKeyPress;
  // The window's DPI changed (moved to a screen of another scaling, or the scaling changed):
  // Dpi() gives the new one, and what the form drew at the old DPI is its to make again.
  TNotifyEvent OnDpiChanged;

 private:
  friend class TApplication;
  WindowSettings settings_;
  HWND window_ = nullptr;
};

class TApplication : public TObject {
 public:
  // Connects to the window system and starts with no forms and no idle handler. When it
  // cannot connect (on X11: no display there, or it refuses us), shows why in the error box,
  // on standard error where there is no screen to show it on, and exits with status 1.
  void Initialize();

  // Stores the new form in reference, then runs its OnCreate. The first form is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T();
    forms_.push_back(reference);
    if (reference->OnCreate) Guarded([&] { reference->OnCreate(reference); });
  }

  // Shows the main form and takes messages until Terminate. Whenever none waits, OnIdle runs
  // with Done set true; if it is still true afterwards, the loop sleeps until the next message.
  // Once the loop ends, each form is hidden, gets its OnDestroy and loses its window.
  void Run();
  // Asks the loop to end: it takes the messages that wait, then tears down.
  void Terminate();
  // Whether Terminate has asked, since Initialize.
  bool Terminated() const { return terminated_; }
  // The error box for an error that escaped a handler: one OK button, the title "Quendrel".
  void ShowException(const std::exception& error);
  // Whether the loop gives the thread back to the system after every frame and cannot be held
  // within one (a page's loop, one frame per animation frame). There, an idle handler that
  // would wait returns instead: the loop calls it again at the next frame.
  bool LoopYields() const;

  TIdleEvent OnIdle;

 private:
  friend void formsKeyCharacter(TForm* form, char key);
  friend void formsDpiChanged(TForm* form);
  friend void formsWindowGone(TForm* form);
  // One frame of the loop: every waiting message, one per turn, then one idle turn; once
  // Terminate has asked, the teardown instead. False once the forms are gone.
  static bool Frame();
  void DestroyForms();
  // Runs a handler; an error that escapes it is shown, and the caller goes on.
  template <class Handler>
  void Guarded(Handler&& handler) {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowException(error);
    }
  }

  std::vector<TForm*> forms_;
  bool terminated_ = false;
};

extern TApplication* Application;
