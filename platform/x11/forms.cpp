/*
 * Runs the application on X11: one loop drains the X events, calls OnIdle when none wait, and
 * blocks when there is nothing more to do. An event finds its form by matching its window's xid
 * against the forms in forms_, whose first entry is the main form. Closing a form or losing the
 * main window only sets terminated_; the loop then ends and DestroyForms takes the forms down.
 * Initialize comes before Run, because it starts the platform and clears terminated_.
 */
#include "platform/forms.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform_state.h"
#include "platform/posix/standard_streams.h"
#include "platform/x11/message_box.h"
#include "platform/x11/native_window.h"

namespace {
TApplication theApplication;
constexpr const char* kApplicationTitle = "Quendrel";
}  // namespace

TApplication* Application = &theApplication;

TForm::~TForm() {
  if (window_ != nullptr) x11DestroyWindow(window_);
}

HWND TForm::Handle() {
  // The window is made on first use; until then the size accessors answer from settings_.
  if (window_ == nullptr) window_ = x11CreateWindow(platformState.x11.display, settings_);
  return window_;
}

int32_t TForm::ClientWidth() const { return window_ ? window_->clientWidth : settings_.width; }
int32_t TForm::ClientHeight() const { return window_ ? window_->clientHeight : settings_.height; }
// X has no DPI of its own to scale by: sizes stay as stated.
int32_t TForm::Dpi() const { return kDefaultDpi; }

void TForm::Close() { Application->Terminate(); }

// The event dispatch: it reaches into the application's forms and their handlers.
struct FormsBackend {
  static TForm* FormOf(const TApplication& application, Window xid);
  static void Dispatch(TApplication& application, XEvent& event);
};

void TApplication::Initialize() {
  // Before anything opens a descriptor: the X connection must not become standard error.
  posixOpenStandardStreams();
  terminated_ = false;
  OnIdle = nullptr;
  if (!platformStart()) std::exit(1);
}

void TApplication::Run() {
  if (!forms_.empty()) x11ShowWindow(forms_.front()->Handle());
  Display* display = platformState.x11.display;
  while (!terminated_) {
    if (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      FormsBackend::Dispatch(*this, event);
      continue;
    }
    // Starts true so that the loop blocks when there is no OnIdle; a handler sets it to false to
    // be called again without waiting for an event.
    bool done = true;
    if (OnIdle) Guarded([&] { OnIdle(this, done); });
    // OnIdle may itself have ended the program; waiting then would hold up the teardown until
    // another event came.
    if (done && !terminated_) {
      // Blocks until an event arrives but leaves it queued: the next turn dispatches it.
      XEvent next;
      XPeekEvent(display, &next);
    }
  }
  DestroyForms();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::ShowException(const std::exception& error) {
  const Window owner = !forms_.empty() && forms_.front()->window_ ? forms_.front()->window_->xid : None;
  Display* display = platformState.x11.display;
  x11ShowErrorBox(display ? DisplayString(display) : nullptr, owner, kApplicationTitle, error.what());
}

TForm* FormsBackend::FormOf(const TApplication& application, Window xid) {
  for (TForm* form : application.forms_)
    if (form->window_ != nullptr && form->window_->xid == xid) return form;
  return nullptr;
}

void FormsBackend::Dispatch(TApplication& application, XEvent& event) {
  // Handled before the form lookup, because a keyboard mapping change belongs to no form's window.
  // The refresh lets XLookupString use the new mapping.
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  TForm* form = FormOf(application, event.xany.window);
  if (form == nullptr) return;
  NativeWindow* window = form->window_;
  switch (event.type) {
    case ClientMessage:
      if (event.xclient.message_type == platformState.x11.atoms.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == platformState.x11.atoms.wmDeleteWindow)
        form->Close();
      break;
    case KeyPress: {
      char text[32];
      KeySym keysym;
      const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
      // The handler is tested again for each character, since it may clear itself. A key such as
      // Shift types no character, so nothing runs.
      for (int i = 0; i < length && form->OnKeyPress; ++i) {
        char key = text[i];
        application.Guarded([&] { form->OnKeyPress(form, key); });
      }
      break;
    }
    case ConfigureNotify:
      window->clientWidth = event.xconfigure.width;
      window->clientHeight = event.xconfigure.height;
      break;
    case DestroyNotify:
      // Destroyed from outside: nothing is left to draw into, so the program ends.
      window->xid = None;
      if (form == application.forms_.front()) application.Terminate();
      break;
  }
}

void TApplication::DestroyForms() {
  // Works from the back, so the main form goes last. OnDestroy runs while the form is still listed
  // and its window, though hidden, still exists; the destructor then destroys the window.
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    if (form->window_ != nullptr) x11HideWindow(form->window_);
    if (form->OnDestroy) Guarded([&] { form->OnDestroy(form); });
    forms_.pop_back();
    delete form;
  }
  platformStop();
}
