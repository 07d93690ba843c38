// The forms' windows on Win32: their window class and window procedure, behind the window
// functions of platform/backend.h.
#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_state.h"

namespace {

constexpr const char* kFormClassName = "QuendrelForm";
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;  // sizeable, with the system menu and both boxes
constexpr int kIconResource = 1;                   // the program's icon (packaging/windows/quendrel.rc.in)

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TForm* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (form != nullptr) {
    switch (message) {
      case WM_CHAR:
        formsKeyCharacter(form, static_cast<char>(wParam));
        return 0;
      case WM_CLOSE:  // the close box, Alt+F4 and the system menu's Close
        formsCloseRequest(form);
        return 0;
      case WM_DPICHANGED: {  // on a screen of another DPI: the system suggests the place and size
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        formsDpiChanged(form);
        return 0;
      }
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

ATOM win32RegisterFormClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A device context of its own: the rendering context stays bound to the one GetDC hands out.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kFormClassName;
  return RegisterClassExA(&windowClass);
}

HWND platformCreateWindow(TForm* form, const WindowSettings& settings) {
  const HWND window =
      CreateWindowExA(0, MAKEINTATOM(win32State.windowClass), settings.caption.c_str(), kFormStyle,
                      settings.left, settings.top, settings.width, settings.height, nullptr, nullptr,
                      win32State.instance, nullptr);
  if (window == nullptr) return window;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  // The stored place and size are at 96 DPI: the still hidden window takes them at its own.
  if (const int32_t dpi = platformWindowDpi(window); dpi != kDefaultDpi)
    SetWindowPos(window, nullptr, ScaledToDpi(settings.left, dpi), ScaledToDpi(settings.top, dpi),
                 ScaledToDpi(settings.width, dpi), ScaledToDpi(settings.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
  return window;
}

void platformShowWindow(HWND window) { ShowWindow(window, SW_SHOWNORMAL); }

void platformHideWindow(HWND window) { ShowWindow(window, SW_HIDE); }

// The form is going: no message may reach it on the way.
void platformDestroyWindow(HWND window) {
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

ClientSize platformClientSize(HWND window) {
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

// The window's own DPI where the system gives it; otherwise the system's, which older Windows
// give every window of a program aware of DPI.
int32_t platformWindowDpi(HWND window) {
  if (window != nullptr && win32State.dpiForWindow != nullptr)
    return static_cast<int32_t>(win32State.dpiForWindow(window));
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDefaultDpi;
}
