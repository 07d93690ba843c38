// The thread's message queue.
#include "platform/backend.h"
#include "platform/win32/win32_state.h"

bool platformTakeMessage() { return PeekMessageA(&win32State.message, nullptr, 0, 0, PM_REMOVE); }

void platformDispatchMessage() {
  const MSG& message = win32State.message;
  TranslateMessage(&message);  // Esc's key press becomes the character 27
  DispatchMessageA(&message);
}

void platformWaitMessage() { WaitMessage(); }

// A desktop: the core loops.
bool platformRunFrames(bool (*)()) { return false; }

bool platformLoopYields() { return false; }
