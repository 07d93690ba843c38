#include "platform/forms.h"

#include <cstdlib>

#include "platform/platform_state.h"
#include "platform/win32/win32_platform.h"

namespace {
TApplication theApplication;
constexpr const char* kApplicationTitle = "Quendrel";
constexpr const char* kFormClassName = "QuendrelForm";
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;  // sizeable, with the system menu and both boxes
constexpr int kIconResource = 1;                   // the program's icon (packaging/windows/quendrel.rc.in)
}  // namespace

TApplication* Application = &theApplication;

// The window procedure: it reaches into the forms and their handlers.
struct FormsBackend {
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form != nullptr) {
      switch (message) {
        case WM_CHAR:
          if (form->OnKeyPress) {
            char key = static_cast<char>(wParam);
            // No exception may cross the system's frames on its way back to the loop.
            Application->Guarded([&] { form->OnKeyPress(form, key); });
          }
          return 0;
        case WM_CLOSE:  // the close box, Alt+F4 and the system menu's Close
          form->Close();
          return 0;
        case WM_DPICHANGED: {  // on a screen of another DPI: the system suggests the place and size
          const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
          SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                       suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
          return 0;
        }
      }
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  // The window's own DPI where the system gives it; otherwise the system's, which older
  // Windows give every window of a program aware of DPI.
  static int32_t WindowDpi(HWND window) {
    if (window != nullptr && platformState.win32.dpiForWindow != nullptr)
      return static_cast<int32_t>(platformState.win32.dpiForWindow(window));
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
  }

  // The client area's size, as it would be restored when the window is minimised.
  static SIZE ClientSize(HWND window) {
    RECT client{};
    if (!IsIconic(window)) {
      GetClientRect(window, &client);
      return {client.right, client.bottom};
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    RECT frame{};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, 0);
    const RECT& outer = placement.rcNormalPosition;
    return {(outer.right - outer.left) - (frame.right - frame.left),
            (outer.bottom - outer.top) - (frame.bottom - frame.top)};
  }
};

ATOM win32RegisterFormClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A device context of its own: the rendering context stays bound to the one GetDC hands out.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = FormsBackend::WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kFormClassName;
  return RegisterClassExA(&windowClass);
}

TForm::~TForm() {
  if (window_ == nullptr) return;
  SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

HWND TForm::Handle() {
  if (window_ != nullptr) return window_;
  window_ = CreateWindowExA(0, MAKEINTATOM(platformState.win32.windowClass), settings_.caption.c_str(), kFormStyle,
                            settings_.left, settings_.top, settings_.width, settings_.height, nullptr, nullptr,
                            platformState.win32.instance, nullptr);
  if (window_ == nullptr) return window_;
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The stored place and size are at 96 DPI: the still hidden window takes them at its own.
  if (const int32_t dpi = Dpi(); dpi != kDefaultDpi)
    SetWindowPos(window_, nullptr, ScaledToDpi(settings_.left, dpi), ScaledToDpi(settings_.top, dpi),
                 ScaledToDpi(settings_.width, dpi), ScaledToDpi(settings_.height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  return window_;
}

int32_t TForm::ClientWidth() const { return window_ ? FormsBackend::ClientSize(window_).cx : settings_.width; }
int32_t TForm::ClientHeight() const { return window_ ? FormsBackend::ClientSize(window_).cy : settings_.height; }
int32_t TForm::Dpi() const { return FormsBackend::WindowDpi(window_); }

void TForm::Close() { Application->Terminate(); }

void TApplication::Initialize() {
  terminated_ = false;
  OnIdle = nullptr;
  if (!platformStart()) std::exit(1);
}

void TApplication::Run() {
  if (!forms_.empty()) ShowWindow(forms_.front()->Handle(), SW_SHOWNORMAL);
  MSG message;
  for (;;) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);  // Esc's key press becomes the character 27
      DispatchMessageA(&message);
      continue;
    }
    bool done = true;
    if (OnIdle) Guarded([&] { OnIdle(this, done); });
    if (done) WaitMessage();
  }
  DestroyForms();
}

// The loop ends when it takes the quit message, so the close request is posted once.
void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& error) {
  const HWND owner = !forms_.empty() ? forms_.front()->window_ : nullptr;
  MessageBoxA(owner, error.what(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    if (form->window_ != nullptr) ShowWindow(form->window_, SW_HIDE);
    if (form->OnDestroy) Guarded([&] { form->OnDestroy(form); });
    forms_.pop_back();
    delete form;
  }
  platformStop();
}
