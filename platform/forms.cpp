// The window framework, once for every backend: the loop, the quit, the teardown, the close
// road and the error box over what the backend gives (platform/backend.h).
#include "platform/forms.h"

#include <cstdlib>

#include "platform/backend.h"

namespace {
TApplication theApplication;
constexpr const char* kApplicationTitle = "Quendrel";
}  // namespace

TApplication* Application = &theApplication;

TForm::~TForm() {
  if (window_ != nullptr) platformDestroyWindow(window_);
}

HWND TForm::Handle() {
  if (window_ == nullptr) window_ = platformCreateWindow(this, settings_);
  return window_;
}

int32_t TForm::ClientWidth() const { return window_ ? platformClientSize(window_).width : settings_.width; }
int32_t TForm::ClientHeight() const { return window_ ? platformClientSize(window_).height : settings_.height; }
int32_t TForm::Dpi() const { return platformWindowDpi(window_); }

void TForm::Close() { Application->Terminate(); }

// A program that cannot reach its window system has nothing to run: it says why and ends.
void TApplication::Initialize() {
  terminated_ = false;
  OnIdle = nullptr;
  std::string why;
  if (platformStart(why)) return;
  platformShowMessageBox(nullptr, kApplicationTitle, why);
  std::exit(1);
}

void TApplication::Run() {
  if (!forms_.empty())
    if (const HWND window = forms_.front()->Handle()) platformShowWindow(window);
  if (platformRunFrames(Frame)) return;
  while (Frame()) {
  }
}

// The end is taken as a system takes its quit message: once no other message waits.
bool TApplication::Frame() {
  TApplication& application = *Application;
  while (platformTakeMessage()) platformDispatchMessage();
  if (application.terminated_) {
    application.DestroyForms();
    return false;
  }
  bool done = true;
  if (application.OnIdle) application.Guarded([&] { application.OnIdle(&application, done); });
  if (done && !application.terminated_) platformWaitMessage();
  return true;
}

void TApplication::Terminate() { terminated_ = true; }

bool TApplication::LoopYields() const { return platformLoopYields(); }

void TApplication::ShowException(const std::exception& error) {
  const HWND owner = !forms_.empty() ? forms_.front()->window_ : nullptr;
  platformShowMessageBox(owner, kApplicationTitle, error.what());
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    if (form->window_ != nullptr) platformHideWindow(form->window_);
    if (form->OnDestroy) Guarded([&] { form->OnDestroy(form); });
    forms_.pop_back();
    delete form;
  }
  platformStop();
}

// A handler's error may not cross the system's frames on its way back to the loop: it is
// shown here.
void formsKeyCharacter(TForm* form, char key) {
  if (form->OnKeyPress) Application->Guarded([&] { form->OnKeyPress(form, key); });
}

void formsDpiChanged(TForm* form) {
  if (form->OnDpiChanged) Application->Guarded([&] { form->OnDpiChanged(form); });
}

void formsCloseRequest(TForm* form) { form->Close(); }

void formsWindowGone(TForm* form) {
  const std::vector<TForm*>& forms = Application->forms_;
  if (!forms.empty() && form == forms.front()) Application->Terminate();
}
