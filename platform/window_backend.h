// What each backend gives the window framework's core (platform/forms.cpp), and the few calls
// its event dispatch makes back into the core. The loop, the teardown, the close road, the
// guarded handlers and the error box's owner and title are written once, over these.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms.h"
#include "platform/system_api.h"

// Native windows. A window belongs to one form, which its events name to the core.

// The form's window, made hidden at the stored place, size and caption. These are stated at
// 96 DPI: a backend whose screens have a DPI of their own takes them at the window's. Null
// when the system refuses.
HWND platformCreateWindow(TForm* form, const WindowSettings& settings);
// Shows the window at its stored place, its outer size the stored one, frame included.
void platformShowWindow(HWND window);
void platformHideWindow(HWND window);
void platformDestroyWindow(HWND window);

struct ClientSize {
  int32_t width, height;
};
// The client area's size; while the window is minimised, the size it will be restored to.
ClientSize platformClientSize(HWND window);
// The DPI of the screen the window is on; for no window, the system's. kDefaultDpi at 100 %.
int32_t platformWindowDpi(HWND window);

// The message queue of the one thread that runs the program.

enum class TakenMessage {
  none,     // no message waits
  message,  // one was taken: platformDispatchMessage hands it on
  quit,     // the quit message was taken: the loop ends
};
// Takes the next waiting message without blocking. The quit message is taken only once no
// other message waits.
TakenMessage platformTakeMessage();
// Hands the message just taken to its window; what a form must see reaches the core below.
void platformDispatchMessage();
// Blocks until a message waits, the quit message included. Where nothing may block (a page),
// returns at once: the next frame comes anyway.
void platformWaitMessage();
void platformPostQuitMessage();

// Runs frame, one frame at a time, until it returns false. A desktop loops, blocking in
// platformWaitMessage; a page calls it once per animation frame and returns at once.
void platformRunFrames(bool (*frame)());
// True where the system takes the thread back after every frame (a page): nothing may wait
// within a frame there.
bool platformLoopYields();

// An error box with one OK button and the text, modal to owner where the system has modal
// boxes; returns once it is closed. owner may be null.
void platformShowMessageBox(HWND owner, const std::string& title, const std::string& text);

// Back into the core, from a backend's dispatch.

// A key press as the character it types: OnKeyPress runs, guarded.
void formsKeyCharacter(TForm* form, char key);
// The window's DPI changed, and platformWindowDpi gives the new one: OnDpiChanged runs,
// guarded. A window moved to a screen of another scaling takes its new size first.
void formsDpiChanged(TForm* form);
// The close box, Alt+F4, the system menu's Close: the one close request.
void formsCloseRequest(TForm* form);
// The window was destroyed from outside. Nothing is left to draw into: the main form's end
// ends the program.
void formsWindowGone(TForm* form);
