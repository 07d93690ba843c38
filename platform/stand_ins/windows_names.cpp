// The Windows names of the stand-ins (platform/stand_ins/stand_ins.h), for a backend that
// stands in for Windows and records nothing: X11, the page. The null backend gives its own,
// recording each call around the same functions.
#include "platform/backend.h"
#include "platform/stand_ins/stand_ins.h"

// The height, weight, italic flag and face name are kept; the rest are hints, passed over.
HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR faceName) {
  return standInCreateFont(height, weight, italic != 0, faceName);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return standInSelectObject(dc, object); }
BOOL DeleteObject(HGDIOBJ object) { return standInDeleteObject(object); }

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) { return standInChoosePixelFormat(dc, request); }
int GetPixelFormat(HDC dc) { return standInGetPixelFormat(dc); }
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) { return standInSetPixelFormat(dc, format); }

// The program never changes the display mode, so returning to the stored one has nothing to undo.
LONG ChangeDisplaySettingsA(DEVMODEA*, DWORD) { return 0; }

// One monotonic clock serves both: the frame timer reads timeGetTime, the frame-rate counter
// GetTickCount.
DWORD GetTickCount() { return platformMilliseconds(); }
DWORD timeGetTime() { return platformMilliseconds(); }
