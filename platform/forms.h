// The window framework: an application object running an idle-driven message loop, and
// forms, top-level windows with stored settings and bound events.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "platform/handles.h"
#include "platform/native_window.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;

class TForm : public TObject {
 public:
  explicit TForm(const WindowSettings& settings);
  ~TForm() override;

  // The window, created hidden on first demand.
  HWND Handle();
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  // The close request. The program's one form is its main form, so closing it ends the
  // application's message loop.
  void Close();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TKeyPressEvent OnKeyPress;

 private:
  friend class TApplication;
  WindowSettings settings_;
  HWND window_ = nullptr;
};

class TApplication : public TObject {
 public:
  // Connects to the X display and starts with no forms and no idle handler. Without a
  // display (none there, or it refuses us), says so on standard error and exits with status 1.
  void Initialize();

  // Stores the new form in reference, then runs its OnCreate. The first form is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T();
    AddForm(reference);
  }

  // Shows the main form and takes events until Terminate. Whenever none waits, OnIdle runs
  // with Done set true; if it is still true afterwards, the loop sleeps until the next event.
  // Once the loop ends, each form is hidden, gets its OnDestroy and loses its window.
  void Run();
  void Terminate();
  // The error box for an error that escaped a handler.
  void ShowException(const std::exception& error);

  // The connection the application started (platform/platform_state.h).
  Display* XDisplay() const;

  TIdleEvent OnIdle;

 private:
  void AddForm(TForm* form);
  void Dispatch(XEvent& event);
  TForm* FormOf(Window xid) const;
  void DestroyForms();
  template <class Handler>
  void Guarded(Handler&& handler);

  std::vector<TForm*> forms_;
  bool terminated_ = false;
};

extern TApplication* Application;
