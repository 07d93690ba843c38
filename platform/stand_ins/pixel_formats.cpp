// Pixel formats, once for the backends that stand in for Windows, over the configurations each
// lists (platformListPixelFormats) and the format a surface carries.
#include <cerrno>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "platform/backend.h"
#include "platform/stand_ins/stand_ins.h"

namespace {

// Excess counts as much as shortage: for a wanted 24, both 16 and 32 are 8 away.
int Distance(int have, int want) { return std::abs(have - want); }

// These are hard conditions that no closeness elsewhere makes up for. Being drawable in a window
// counts only when the request asks for it.
bool Qualifies(const FramebufferTraits& format, const PIXELFORMATDESCRIPTOR& request) {
  const bool wantsWindow = (request.dwFlags & PFD_DRAW_TO_WINDOW) != 0;
  return format.rgba && format.hasVisual && (format.drawsToWindow || !wantsWindow) &&
         format.level == request.iLayerType;
}

// Smaller is closer, compared key by key.
auto Mismatch(const FramebufferTraits& format, const PIXELFORMATDESCRIPTOR& request, int screenDepth) {
  // Tuples compare left to right, so an earlier key outweighs all later ones together, and a match
  // (false) sorts before a mismatch (true). For a double-buffered request with 24 depth bits, a
  // double-buffered format with 16 beats a single-buffered one with 24. The request has no sample
  // count, so fewer samples win.
  return std::make_tuple(format.doubleBuffered != ((request.dwFlags & PFD_DOUBLEBUFFER) != 0),
                         format.stereo != ((request.dwFlags & PFD_STEREO) != 0), format.visualDepth != screenDepth,
                         Distance(format.bufferBits, request.cColorBits), Distance(format.depthBits, request.cDepthBits),
                         Distance(format.stencilBits, request.cStencilBits),
                         Distance(format.accumBits, request.cAccumBits),
                         Distance(format.auxBuffers, request.cAuxBuffers), format.samples, !format.trueColor);
}

}  // namespace

int standInChooseClosestFormat(const FramebufferTraits* formats, int count, const PIXELFORMATDESCRIPTOR& request,
                               int screenDepth) {
  // Holds index plus one, so 0 can mean that nothing has qualified yet and the current best is at
  // best - 1.
  int best = 0;
  for (int i = 0; i < count; ++i) {
    if (!Qualifies(formats[i], request)) continue;
    // The strict comparison keeps the earlier of two equally close formats.
    if (best == 0 || Mismatch(formats[i], request, screenDepth) < Mismatch(formats[best - 1], request, screenDepth))
      best = i + 1;
  }
  return best;
}

// What was asked for is the caller's to say; only what the system offers is told here.
int standInChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  std::vector<FramebufferTraits> formats;
  int32_t screenDepth = 0;
  // No error is set here when listing fails; whatever record the backend left stands.
  if (!platformListPixelFormats(dc, formats, screenDepth)) return 0;
  const int count = static_cast<int>(formats.size());
  const int format = standInChooseClosestFormat(formats.data(), count, *request, screenDepth);
  if (format == 0) {
    const bool window = (request->dwFlags & PFD_DRAW_TO_WINDOW) != 0;
    standInSetError(ENOENT, "None of the display's " + std::to_string(count) +
                                " framebuffer configurations is RGBA with a visual" +
                                (window ? ", drawable in a window," : "") + " on layer " +
                                std::to_string(request->iLayerType) + ".");
  }
  return format;
}

int standInGetPixelFormat(HDC dc) { return platformSurfacePixelFormat(dc); }

// A format is set once. A window carrying 3 accepts 3 again without reaching the backend, but
// refuses 5 with EEXIST; a carried 0 means none is set yet, and only then is the backend asked to
// adopt one.
BOOL standInSetPixelFormat(HDC dc, int format) {
  if (format < 1) {
    standInSetError(EINVAL, "Pixel format " + std::to_string(format) + " does not exist.");
    return false;
  }
  const int carried = platformSurfacePixelFormat(dc);
  if (carried == format) return true;
  if (carried != 0) {
    standInSetError(EEXIST, "The window already has pixel format " + std::to_string(carried) +
                                ", and a window keeps the format it was given.");
    return false;
  }
  return platformAdoptPixelFormat(dc, format);
}
