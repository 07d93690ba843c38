// The system's own message box, modal to its owner.
#include "platform/backend.h"

void platformShowMessageBox(HWND owner, const std::string& title, const std::string& text) {
  MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}
