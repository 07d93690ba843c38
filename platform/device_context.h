// Device contexts: a window's drawing surface as the GL context code sees it.
#pragma once

#include <cstdint>

#include "platform/handles.h"

struct LogicalFont;

struct DeviceContext {
  NativeWindow* window;
  LogicalFont* font = nullptr;  // selected by SelectObject
};

constexpr uint32_t OBJ_DC = 1;

// The operating-system error's text for a handle that is not a live device context.
constexpr const char* kInvalidDeviceContext = "The device context is not valid.";

HDC GetDC(HWND window);
// 1 when dc was the window's live context, 0 otherwise.
int ReleaseDC(HWND window, HDC dc);
// OBJ_DC for a live window context; 0 for anything else, null included.
uint32_t GetObjectType(HDC dc);
bool SwapBuffers(HDC dc);
// The program never changes the display mode, so returning to the stored one has nothing
// to undo; 0 means success.
int32_t ChangeDisplaySettingsA(const void* mode, uint32_t flags);
