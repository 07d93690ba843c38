// The null backend's device contexts, pixel formats, rendering contexts and fonts under the
// Windows names the program calls them by, each call recorded around the stand-ins'
// (platform/stand_ins/stand_ins.h), and its primitives beneath them.
#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/null/call_log.h"
#include "platform/null/records.h"
#include "platform/stand_ins/glyph_bitmaps.h"
#include "platform/stand_ins/stand_ins.h"

namespace {

// The one pixel format of the null display, which every request for the main plane fits.
constexpr int kPixelFormat = 1;
constexpr FramebufferTraits kFormat{true, true, true, true, false, 0, 32, 24, 0, 0, 0, 0, 32, true};

// Compares addresses without reading through the record, so a handle whose record is already
// deleted can still be asked about.
template <class Record>
bool IsLive(const Record* record, const std::vector<Record*>& live) {
  return record != nullptr && std::find(live.begin(), live.end(), record) != live.end();
}

// The record must be in the list: for an absent one find gives the end iterator, which erase does
// not accept. Callers check that it is live first.
template <class Record>
void Forget(Record* record, std::vector<Record*>& live) {
  live.erase(std::find(live.begin(), live.end(), record));
}

std::string Number(int64_t value) { return std::to_string(value); }

// Returns false so that a caller with a bool result can set the error and refuse in one statement.
bool RefuseDeviceContext() {
  standInSetError(EINVAL, "The device context is not valid.");
  return false;
}

}  // namespace

const PIXELFORMATDESCRIPTOR& nullLastPixelFormatRequest() { return nullState.lastPixelFormatRequest; }

// Each call makes a new record, even for a window that already has one, and each needs its own
// ReleaseDC. A window not on the live list gets null, and the refusal is logged too.
HDC GetDC(HWND window) {
  NullState& null = nullState;
  if (std::find(null.windows.begin(), null.windows.end(), window) == null.windows.end()) {
    LogCall("GetDC", {nullName(window)}, "null");
    return nullptr;
  }
  null.deviceContexts.push_back(new DeviceContext{++null.deviceContextsMade, window, nullptr});
  LogCall("GetDC", {nullName(window)}, nullName(null.deviceContexts.back()));
  return null.deviceContexts.back();
}

// The call is logged before it is judged, so a refused release shows in the log as well. Liveness
// is tested before dc->window is read, which makes a second release return 0 without touching the
// deleted record.
int ReleaseDC(HWND window, HDC dc) {
  LogCall("ReleaseDC", {nullName(window), nullName(dc)});
  if (!nullIsLive(dc) || dc->window != window) return 0;
  // The font is let go while the context is still on the live list, since platformSelectedFont
  // gives null for it afterwards.
  standInDeselectFont(dc);
  Forget(dc, nullState.deviceContexts);
  delete dc;
  return 1;
}

DWORD GetObjectType(HGDIOBJ object) {
  const HDC dc = static_cast<HDC>(object);
  LogCall("GetObjectType", {nullName(dc)});
  // A scripted failure returns before RefuseDeviceContext, which would otherwise replace the error
  // the test asked for.
  if (nullFails("GetObjectType")) return 0;
  if (nullIsLive(dc)) return OBJ_DC;
  RefuseDeviceContext();
  return 0;
}

// The pointer leads into the context's own record, so it is good only until ReleaseDC deletes that
// record.
LogicalFont** platformSelectedFont(HDC dc) { return nullIsLive(dc) ? &dc->font : nullptr; }

BOOL SwapBuffers(HDC dc) {
  LogCall("SwapBuffers", {nullName(dc)});
  return nullIsLive(dc);
}

// Changes nothing and returns 0 for any mode; the log shows only whether a mode was given, not its
// contents.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  LogCall("ChangeDisplaySettingsA", {mode != nullptr ? "mode" : "null", Number(flags)});
  return 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  LogCall("ChoosePixelFormat", {nullName(dc)});
  // Copied before the scripted failure is considered, so nullLastPixelFormatRequest also shows the
  // request of a call that failed. The request must not be null.
  nullState.lastPixelFormatRequest = *request;
  if (nullFails("ChoosePixelFormat")) return 0;
  return standInChoosePixelFormat(dc, request);
}

int GetPixelFormat(HDC dc) {
  LogCall("GetPixelFormat", {nullName(dc)});
  return standInGetPixelFormat(dc);
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  LogCall("SetPixelFormat", {nullName(dc), Number(format)});
  if (nullFails("SetPixelFormat")) return false;
  return standInSetPixelFormat(dc, format);
}

// Appends to what `formats` already holds; on refusal both outputs are left as they were.
bool platformListPixelFormats(HDC dc, std::vector<FramebufferTraits>& formats, int32_t& screenDepth) {
  if (!nullIsLive(dc)) return RefuseDeviceContext();
  formats.push_back(kFormat);
  screenDepth = kFormat.visualDepth;
  return true;
}

// The format is kept on the window, so all device contexts of one window share it. 0 means none
// has been set, and platformCreateContext refuses such a window.
int platformSurfacePixelFormat(HDC dc) { return nullIsLive(dc) ? dc->window->pixelFormat : 0; }

bool platformAdoptPixelFormat(HDC dc, int format) {
  if (!nullIsLive(dc)) return RefuseDeviceContext();
  if (format != kPixelFormat) {
    standInSetError(EINVAL, "Pixel format " + Number(format) + " does not exist.");
    return false;
  }
  dc->window->pixelFormat = format;
  return true;
}

// The WGL entries, recorded under the names the program calls them by.
HGLRC platformCreateContext(HDC dc, int layer) {
  NullState& null = nullState;
  RenderingContext* rc = nullptr;
  // Asked once and kept, because both branches depend on it: a scripted failure makes no context
  // and also skips the error below, leaving the last error as the script wants it.
  const bool scriptedFailure = nullFails("wglCreateLayerContext");
  if (!scriptedFailure && nullIsLive(dc) && layer == 0 && dc->window->pixelFormat != 0) {
    rc = new RenderingContext{++null.renderingContextsMade};
    null.renderingContexts.push_back(rc);
  } else if (!scriptedFailure) {
    standInSetError(EINVAL, "Only the main plane of a window with a pixel format has rendering contexts.");
  }
  // Logged last because the entry carries the new context's name, or null after a failure.
  LogCall("wglCreateLayerContext", {nullName(dc), Number(layer)}, nullName(rc));
  return rc;
}

BOOL platformMakeContextCurrent(HDC dc, HGLRC rc) {
  NullState& null = nullState;
  LogCall("wglMakeCurrent", {nullName(dc), nullName(rc)});
  if (nullFails("wglMakeCurrent")) return false;
  // Two nulls release the current context. A single null falls through to the check below and is
  // refused, since null never counts as live; a refusal leaves the current context unchanged.
  if (dc == nullptr && rc == nullptr) {
    null.currentContext = nullptr;
    return true;
  }
  if (!nullIsLive(dc) || !IsLive(rc, null.renderingContexts)) {
    standInSetError(EINVAL, "The device context or the rendering context is not valid.");
    return false;
  }
  null.currentContext = rc;
  return true;
}

BOOL platformDeleteContext(HGLRC rc) {
  NullState& null = nullState;
  LogCall("wglDeleteContext", {nullName(rc)});
  if (!IsLive(rc, null.renderingContexts)) return false;
  // Cleared before the delete, so that currentContext never points to a deleted record.
  if (null.currentContext == rc) null.currentContext = nullptr;
  Forget(rc, null.renderingContexts);
  delete rc;
  return true;
}

// The null system's one text engine is the built-in font.
bool platformGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count, GlyphBitmaps& glyphs) {
  LogCall("platformGlyphBitmaps", {nullFontName(&font), Number(first), Number(count)});
  // A font of height 0 gets no bitmaps, and `glyphs` is left untouched.
  if (font.height == 0) return false;
  glyphs = BuiltinGlyphBitmaps(first, count, "");
  return true;
}

// Nothing to announce: here the built-in font replaces no other.
void platformAnnounceBuiltinFont(const GlyphBitmaps&) {}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outputPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  const HFONT font = standInCreateFont(height, weight, italic != 0, faceName);
  // Numbered before the log entry at the end names the font.
  nullState.fontNumbers[font] = ++nullState.fontsMade;
  std::vector<std::string> arguments;
  // Widening to 64 bits lets signed and unsigned arguments share one list without changing value:
  // a height of -12 is logged as "-12".
  for (const int64_t value : {int64_t{height}, int64_t{width}, int64_t{escapement}, int64_t{orientation},
                              int64_t{weight}, int64_t{italic}, int64_t{underline}, int64_t{strikeOut},
                              int64_t{charSet}, int64_t{outputPrecision}, int64_t{clipPrecision}, int64_t{quality},
                              int64_t{pitchAndFamily}})
    arguments.push_back(Number(value));
  arguments.push_back(faceName != nullptr ? faceName : "null");
  LogCall("CreateFontA", std::move(arguments), nullFontName(font));
  return font;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  LogCall("SelectObject", {nullName(dc), nullFontName(object)});
  return standInSelectObject(dc, object);
}

BOOL DeleteObject(HGDIOBJ object) {
  // Logged first, while the font still exists to be named.
  LogCall("DeleteObject", {nullFontName(object)});
  return standInDeleteObject(object);
}
