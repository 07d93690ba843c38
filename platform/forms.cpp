#include "platform/forms.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"
#include "platform/platform_state.h"

namespace {
TApplication theApplication;
constexpr const char* kApplicationTitle = "Quendrel";
}  // namespace

TApplication* Application = &theApplication;

TForm::TForm(const WindowSettings& settings) : settings_(settings) {}

TForm::~TForm() {
  if (window_ != nullptr) DestroyNativeWindow(window_);
}

HWND TForm::Handle() {
  if (window_ == nullptr) window_ = CreateNativeWindow(Application->XDisplay(), settings_);
  return window_;
}

int32_t TForm::ClientWidth() const { return window_ ? window_->clientWidth : settings_.width; }
int32_t TForm::ClientHeight() const { return window_ ? window_->clientHeight : settings_.height; }

void TForm::Close() { Application->Terminate(); }

void TApplication::Initialize() {
  terminated_ = false;
  OnIdle = nullptr;
  if (!StartPlatform()) {
    // Xlib does not say which of the two it was.
    std::fprintf(stderr,
                 "quendrel: cannot open the X display \"%s\": no X server is running there, or it refused the "
                 "connection (check XAUTHORITY). Set DISPLAY to a running X server that lets you in.\n",
                 XDisplayName(nullptr));
    std::exit(1);
  }
}

Display* TApplication::XDisplay() const { return platformState.display; }

template <class Handler>
void TApplication::Guarded(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::AddForm(TForm* form) {
  forms_.push_back(form);
  if (form->OnCreate) Guarded([&] { form->OnCreate(form); });
}

void TApplication::Run() {
  if (!forms_.empty()) ShowNativeWindow(forms_.front()->Handle());
  Display* display = platformState.display;
  while (!terminated_) {
    if (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      Dispatch(event);
      continue;
    }
    bool done = true;
    if (OnIdle) Guarded([&] { OnIdle(this, done); });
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
  Display* display = platformState.display;
  ShowErrorBox(display ? DisplayString(display) : nullptr, owner, kApplicationTitle, error.what());
}

TForm* TApplication::FormOf(Window xid) const {
  for (TForm* form : forms_)
    if (form->window_ != nullptr && form->window_->xid == xid) return form;
  return nullptr;
}

void TApplication::Dispatch(XEvent& event) {
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  TForm* form = FormOf(event.xany.window);
  if (form == nullptr) return;
  NativeWindow* window = form->window_;
  switch (event.type) {
    case ClientMessage:
      if (event.xclient.message_type == platformState.atoms.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == platformState.atoms.wmDeleteWindow)
        form->Close();
      break;
    case KeyPress: {
      char text[32];
      KeySym keysym;
      const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
      for (int i = 0; i < length && form->OnKeyPress; ++i) {
        char key = text[i];
        Guarded([&] { form->OnKeyPress(form, key); });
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
      if (form == forms_.front()) Terminate();
      break;
  }
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    if (form->window_ != nullptr) HideNativeWindow(form->window_);
    if (form->OnDestroy) Guarded([&] { form->OnDestroy(form); });
    forms_.pop_back();
    delete form;
  }
  StopPlatform();
}
