// The thread's message queue.
#include "platform/platform_state.h"
#include "platform/window_backend.h"

TakenMessage platformTakeMessage() {
  MSG& message = platformState.win32.message;
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return TakenMessage::none;
  return message.message == WM_QUIT ? TakenMessage::quit : TakenMessage::message;
}

void platformDispatchMessage() {
  const MSG& message = platformState.win32.message;
  TranslateMessage(&message);  // Esc's key press becomes the character 27
  DispatchMessageA(&message);
}

void platformWaitMessage() { WaitMessage(); }

void platformPostQuitMessage() { PostQuitMessage(0); }

void platformRunFrames(bool (*frame)()) {
  while (frame()) {
  }
}

bool platformLoopYields() { return false; }
