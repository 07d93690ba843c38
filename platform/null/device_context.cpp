// The null backend's device contexts, pixel formats, rendering contexts and fonts, under the
// Windows names the program calls them by. The WGL functions go into the `gl` table.
#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/null/call_log.h"
#include "platform/null/records.h"

namespace {

// The one pixel format of the null display, which every request fits.
constexpr int kPixelFormat = 1;

template <class Record>
bool IsLive(const Record* record, const std::vector<Record*>& live) {
  return record != nullptr && std::find(live.begin(), live.end(), record) != live.end();
}

template <class Record>
void Forget(Record* record, std::vector<Record*>& live) {
  live.erase(std::find(live.begin(), live.end(), record));
}

// The font a handle names, or null when it names no live font.
LogicalFont* LiveFont(HGDIOBJ object) {
  const std::vector<LogicalFont*>& fonts = platformState.null.fonts;
  const auto found = std::find(fonts.begin(), fonts.end(), object);
  return found != fonts.end() ? *found : nullptr;
}

// Undoes one selection; returns the font while it is still a live handle.
LogicalFont* Unselect(LogicalFont* font) {
  if (font == nullptr) return nullptr;
  --font->selections;
  if (!font->deleted) return font;
  if (font->selections == 0) delete font;
  return nullptr;
}

std::string Number(int64_t value) { return std::to_string(value); }

}  // namespace

void nullDeselectFont(DeviceContext* dc) {
  Unselect(dc->font);
  dc->font = nullptr;
}

const PIXELFORMATDESCRIPTOR& nullLastPixelFormatRequest() { return platformState.null.lastPixelFormatRequest; }

HDC GetDC(HWND window) {
  NullState& null = platformState.null;
  if (std::find(null.windows.begin(), null.windows.end(), window) == null.windows.end()) {
    LogCall("GetDC", {nullName(window)}, "null");
    return nullptr;
  }
  null.deviceContexts.push_back(new DeviceContext{++null.deviceContextsMade, window, nullptr});
  LogCall("GetDC", {nullName(window)}, nullName(null.deviceContexts.back()));
  return null.deviceContexts.back();
}

int ReleaseDC(HWND window, HDC dc) {
  LogCall("ReleaseDC", {nullName(window), nullName(dc)});
  if (!nullIsLive(dc) || dc->window != window) return 0;
  Forget(dc, platformState.null.deviceContexts);
  nullDeselectFont(dc);
  delete dc;
  return 1;
}

DWORD GetObjectType(HGDIOBJ object) {
  const HDC dc = static_cast<HDC>(object);
  LogCall("GetObjectType", {nullName(dc)});
  if (nullFails("GetObjectType")) return 0;
  if (nullIsLive(dc)) return OBJ_DC;
  nullSetError(EINVAL, "The device context is not valid.");
  return 0;
}

BOOL SwapBuffers(HDC dc) {
  LogCall("SwapBuffers", {nullName(dc)});
  return nullIsLive(dc);
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  LogCall("ChangeDisplaySettingsA", {mode != nullptr ? "mode" : "null", Number(flags)});
  return 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  LogCall("ChoosePixelFormat", {nullName(dc)});
  platformState.null.lastPixelFormatRequest = *request;
  if (nullFails("ChoosePixelFormat")) return 0;
  if (nullIsLive(dc)) return kPixelFormat;
  nullSetError(EINVAL, "The device context is not valid.");
  return 0;
}

int GetPixelFormat(HDC dc) {
  LogCall("GetPixelFormat", {nullName(dc)});
  return nullIsLive(dc) ? dc->window->pixelFormat : 0;
}

// As on X: a window keeps the format it was given.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  LogCall("SetPixelFormat", {nullName(dc), Number(format)});
  if (nullFails("SetPixelFormat") || !nullIsLive(dc)) return false;
  NativeWindow* window = dc->window;
  if (format != kPixelFormat || (window->pixelFormat != 0 && window->pixelFormat != format)) {
    nullSetError(EINVAL, "Pixel format " + Number(format) + " cannot be set on the window.");
    return false;
  }
  window->pixelFormat = format;
  return true;
}

HGLRC wglCreateLayerContext(HDC dc, int layer) {
  NullState& null = platformState.null;
  RenderingContext* rc = nullptr;
  const bool scriptedFailure = nullFails("wglCreateLayerContext");
  if (!scriptedFailure && nullIsLive(dc) && layer == 0 && dc->window->pixelFormat != 0) {
    rc = new RenderingContext{++null.renderingContextsMade};
    null.renderingContexts.push_back(rc);
  } else if (!scriptedFailure) {
    nullSetError(EINVAL, "Only the main plane of a window with a pixel format has rendering contexts.");
  }
  LogCall("wglCreateLayerContext", {nullName(dc), Number(layer)}, nullName(rc));
  return rc;
}

BOOL wglMakeCurrent(HDC dc, HGLRC rc) {
  NullState& null = platformState.null;
  LogCall("wglMakeCurrent", {nullName(dc), nullName(rc)});
  if (nullFails("wglMakeCurrent")) return false;
  if (dc == nullptr && rc == nullptr) {
    null.currentContext = nullptr;
    return true;
  }
  if (!nullIsLive(dc) || !IsLive(rc, null.renderingContexts)) {
    nullSetError(EINVAL, "The device context or the rendering context is not valid.");
    return false;
  }
  null.currentContext = rc;
  return true;
}

BOOL wglDeleteContext(HGLRC rc) {
  NullState& null = platformState.null;
  LogCall("wglDeleteContext", {nullName(rc)});
  if (!IsLive(rc, null.renderingContexts)) return false;
  if (null.currentContext == rc) null.currentContext = nullptr;
  Forget(rc, null.renderingContexts);
  delete rc;
  return true;
}

// The lists themselves are left to GL: only the call is recorded.
BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase) {
  LogCall("wglUseFontBitmapsA", {nullName(dc), Number(first), Number(count), Number(listBase)});
  return nullIsLive(dc) && dc->font != nullptr && first <= 256 && count <= 256 - first;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outputPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  NullState& null = platformState.null;
  null.fonts.push_back(new LogicalFont{++null.fontsMade, 0, false});
  std::vector<std::string> arguments;
  for (const int64_t value : {int64_t{height}, int64_t{width}, int64_t{escapement}, int64_t{orientation},
                              int64_t{weight}, int64_t{italic}, int64_t{underline}, int64_t{strikeOut},
                              int64_t{charSet}, int64_t{outputPrecision}, int64_t{clipPrecision}, int64_t{quality},
                              int64_t{pitchAndFamily}})
    arguments.push_back(Number(value));
  arguments.push_back(faceName != nullptr ? faceName : "null");
  LogCall("CreateFontA", std::move(arguments), nullName(null.fonts.back()));
  return null.fonts.back();
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  LogCall("SelectObject", {nullName(dc), nullName(static_cast<LogicalFont*>(object))});
  LogicalFont* font = LiveFont(object);
  if (!nullIsLive(dc) || font == nullptr) return nullptr;
  LogicalFont* previous = dc->font;
  ++font->selections;
  dc->font = font;
  return Unselect(previous);
}

BOOL DeleteObject(HGDIOBJ object) {
  LogCall("DeleteObject", {nullName(static_cast<LogicalFont*>(object))});
  LogicalFont* font = LiveFont(object);
  if (font == nullptr) return false;
  Forget(font, platformState.null.fonts);
  if (font->selections > 0)
    font->deleted = true;
  else
    delete font;
  return true;
}
