// The operating-system functions and types the program calls by their Windows names. On
// Windows they are the system's own, from <windows.h>. Elsewhere the same subset keeps the same
// names and signatures: the backend writes the device contexts' calls itself, and the
// stand-ins (platform/stand_ins) the rest once, over the backend's primitives
// (platform/backend.h).
//
// The WGL functions are not here: every WGL call goes through the `gl` table
// (platform/gl_api.h), which the loader fills from the OpenGL library.
#pragma once

#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After <windows.h>, which it builds on: timeGetTime.
#include <mmsystem.h>

#else

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using LPCSTR = const char*;

// The records behind the handles belong to the backend; code that only passes handles on
// needs none of them.
struct NativeWindow;
struct DeviceContext;
struct RenderingContext;
struct LogicalFont;
struct DEVMODEA;

using HWND = NativeWindow*;
using HDC = DeviceContext*;
using HGLRC = RenderingContext*;
using HFONT = LogicalFont*;
using HGDIOBJ = void*;

struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift, cAlphaBits, cAlphaShift;
  BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

constexpr DWORD OBJ_DC = 3;

constexpr DWORD PFD_DOUBLEBUFFER = 0x01;
constexpr DWORD PFD_STEREO = 0x02;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x04;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x20;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

constexpr int FW_MEDIUM = 500;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD OUT_TT_PRECIS = 4;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FF_DONTCARE = 0;

// Device contexts: each backend's own.
HDC GetDC(HWND window);
// 1 when dc was the window's live context, 0 otherwise.
int ReleaseDC(HWND window, HDC dc);
// OBJ_DC for a live device context; 0, with the last error set, for anything else.
DWORD GetObjectType(HGDIOBJ object);
BOOL SwapBuffers(HDC dc);

// The display (platform/stand_ins/windows_names.cpp). The program never changes the display
// mode, so returning to the stored one has nothing to undo; 0 means success.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

// Pixel formats (platform/stand_ins/pixel_formats.cpp): format n names the n-th framebuffer
// configuration the backend lists; 0 names none, and the last error says why.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
int GetPixelFormat(HDC dc);
// Fails when the window already carries another format: a window keeps the format it was given.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);

// Fonts (platform/stand_ins/font_objects.cpp). The height, weight, italic flag and face name are
// kept; the face is only chosen when glyphs are built from them. The rest are hints, passed over.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outputPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
// Selects a font into dc and returns the font selected before: null when there was none, or
// when it had been deleted (it is freed now). Null, changing nothing, for a dead dc or font.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a font, or, while it is selected somewhere, marks it to be freed when deselected.
// False for a font that is not live (never made, or already deleted).
BOOL DeleteObject(HGDIOBJ object);

// The last failure a stand-in recorded (platform/stand_ins/last_error.cpp); a success leaves
// it alone.
DWORD GetLastError();
// Replaces that record with the code and no text. The program sets 0 before a call whose
// failure it reports, so a failure that records nothing reads as code 0, not as an older one.
void SetLastError(DWORD code);

// Wrapping 32-bit millisecond counts of the backend's monotonic clock
// (platform/stand_ins/windows_names.cpp).
DWORD GetTickCount();
DWORD timeGetTime();

#endif
