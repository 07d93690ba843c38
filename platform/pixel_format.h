// Pixel formats: the closest framebuffer configuration to a request, and its one-time set on
// a window. Format n names the n-th configuration the GLX server lists; 0 names none.
#pragma once

#include <cstdint>

#include "platform/device_context.h"
#include "platform/glx_api.h"

struct PixelFormatDescriptor {
  uint16_t nSize;
  uint16_t nVersion;
  uint32_t dwFlags;
  uint8_t iPixelType;
  uint8_t cColorBits;
  uint8_t cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift, cAlphaBits, cAlphaShift;
  uint8_t cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  uint8_t cDepthBits;
  uint8_t cStencilBits;
  uint8_t cAuxBuffers;
  uint8_t iLayerType;
  uint8_t bReserved;
  uint32_t dwLayerMask, dwVisibleMask, dwDamageMask;
};
static_assert(sizeof(PixelFormatDescriptor) == 40);

constexpr uint32_t PFD_DOUBLEBUFFER = 0x01;
constexpr uint32_t PFD_STEREO = 0x02;
constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x04;
constexpr uint32_t PFD_SUPPORT_OPENGL = 0x20;
constexpr uint8_t PFD_TYPE_RGBA = 0;
constexpr uint8_t PFD_MAIN_PLANE = 0;

// What the choice weighs of one framebuffer configuration.
struct FramebufferTraits {
  bool rgba, drawsToWindow, hasVisual, doubleBuffered, stereo;
  int level;
  int bufferBits, depthBits, stencilBits, accumBits, auxBuffers, samples;
  int visualDepth;
  bool trueColor;
};

// 1-based index of the configuration closest to the request, 0 when none qualifies.
int ChooseClosestConfig(const FramebufferTraits* configs, int count, const PixelFormatDescriptor& request,
                        int screenDepth);

int ChoosePixelFormat(HDC dc, const PixelFormatDescriptor* request);
int GetPixelFormat(HDC dc);
// Fails when the window already carries another format: its visual cannot change.
bool SetPixelFormat(HDC dc, int format, const PixelFormatDescriptor* request);

// The configuration a format names, or null.
GLXFBConfig FramebufferConfigOf(HDC dc, int format);
