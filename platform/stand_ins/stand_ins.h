// The stand-ins: where Windows is not the system (X11, the page, the null backend), the
// Windows-named calls of platform/system_api.h that are the same on every such backend are
// written here once, over the primitives each gives (platform/backend.h): the last error, the
// font objects, the pixel formats, the glyph lists of wglUseFontBitmapsA, the WGL entries of
// `gl`, the clocks. The names themselves (stand_ins/windows_names.cpp) are thin; the null
// backend records its own around the same functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_api.h"

// The last error: the last failure a stand-in recorded, in its own words. GetLastError and
// SetLastError read and replace it; RaiseLastOSError raises it.

// Records why a stand-in failed; a success leaves the record alone.
void standInSetError(uint32_t code, std::string text);
uint32_t standInErrorCode();
const std::string& standInErrorText();
// The operating-system error of a failed step of context creation, in the words the loader's
// tests and error boxes read: "No OpenGL context could be made<where>: <cause>.", then the
// record's own text, if the failed call left one, on a line of its own.
[[noreturn]] void standInRaiseContextFailure(const std::string& where, const std::string& cause);

// Font objects: a logical font request (CreateFontA), selected into device contexts
// (SelectObject) and deleted (DeleteObject). What of the request shapes the glyphs; the face is
// only chosen when bitmaps are built from it. Width, escapement, orientation, underline,
// strike-out, character set, precisions, quality and pitch are hints a font mapper may pass
// over, and these do.
struct LogicalFont {
  int32_t height;  // > 0: character-cell height in pixels; < 0: em height; 0: unsupported
  int32_t weight;  // 1..1000, 0 for no preference
  bool italic;
  std::string faceName;
  int selections;  // device contexts it is selected into
  bool deleted;    // DeleteObject came while it was selected: freed once deselected
};

HFONT standInCreateFont(int32_t height, int32_t weight, bool italic, const char* faceName);
// Selects a font into dc and returns the font selected before: null when there was none, or
// when it had been deleted (it is freed now). Null, changing nothing, for a dead dc or font.
HGDIOBJ standInSelectObject(HDC dc, HGDIOBJ object);
// Frees a font, or, while it is selected somewhere, marks it to be freed when deselected.
// False for a font that is not live (never made, or already deleted).
BOOL standInDeleteObject(HGDIOBJ object);
// Takes dc's font out of it, freeing the font when it was deleted while selected. A backend
// calls it before it frees a device context.
void standInDeselectFont(HDC dc);
// Whether object is a live font, not yet deleted.
bool standInIsLiveFont(const void* object);

// Pixel formats: format n names the n-th framebuffer configuration the backend lists; 0 names
// none. A surface keeps the first format it is given.

// What the choice weighs of one framebuffer configuration.
struct FramebufferTraits {
  bool rgba, drawsToWindow, hasVisual, doubleBuffered, stereo;
  int level;
  int bufferBits, depthBits, stencilBits, accumBits, auxBuffers, samples;
  int visualDepth;
  bool trueColor;
};

// 1-based index of the configuration closest to the request, 0 when none qualifies: it must be
// RGBA, have a visual, draw to a window if asked to, and be on the requested layer; then the
// buffering, stereo, the screen's depth, the colour, depth, stencil, accumulation and auxiliary
// sizes, the samples and true colour decide, in that order.
int standInChooseClosestFormat(const FramebufferTraits* formats, int count, const PIXELFORMATDESCRIPTOR& request,
                               int screenDepth);
// ChoosePixelFormat, GetPixelFormat, SetPixelFormat.
int standInChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
int standInGetPixelFormat(HDC dc);
BOOL standInSetPixelFormat(HDC dc, int format);

// wglUseFontBitmapsA: lists listBase .. listBase + count - 1 from dc's font for the
// Windows-1252 codes first .. first + count - 1, each drawing its glyph with glBitmap at the
// raster position and moving the raster position on by the glyph's rounded advance. Needs a
// current context. When the built-in font stands in, the backend says so once. False, with no
// list built, when dc has no font, the font has no height or the codes do not fit in 8 bits.
BOOL standInUseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase);

// Puts the backend's rendering contexts and standInUseFontBitmaps into the WGL entries of `gl`
// when the OpenGL library is loaded, nulls otherwise: a backend's
// platformResolveContextEntryPoints calls it.
void standInPutContextEntryPoints(bool openGLLoaded);

// For a backend's platformReset: every font freed and the last error cleared.
void standInReset();
