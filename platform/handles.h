// The handles the program holds on window-system objects. Only platform code looks inside
// the records they point to, so a header that passes handles on needs no Xlib.
#pragma once

struct NativeWindow;      // platform/native_window.h
struct DeviceContext;     // platform/device_context.h
struct RenderingContext;  // platform/glx_context.h

using HWND = NativeWindow*;
using HDC = DeviceContext*;
using HGLRC = RenderingContext*;
