// The browser's OpenGL: the GL 1.1 and GLU subset the program draws with, and nothing more,
// written over WebGL. This part is plain C++: the state of a context (matrices, display lists,
// raster position, attribute stacks) and the drawing it makes, a batch of line vertices and
// bitmap pixels. A device hands each batch to WebGL (platform/web/webgl_device.cpp); without
// one the batch stays for the caller to read, as under node and in the native tests.
//
// Every matrix is kept and multiplied in double; vertices are narrowed to float once, as clip
// coordinates, for the device.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Column-major, as GL keeps matrices: element [column * 4 + row].
using WebMatrix = std::array<double, 16>;

struct WebViewport {
  int32_t x, y, width, height;
};

// One drawing command, with the state it was made under.
struct WebDraw {
  enum Kind : uint8_t { kClear, kLines, kPixels };
  Kind kind;
  uint32_t first, count;  // its vertices in the batch, four floats each
  WebViewport viewport;   // lines only: bitmaps are placed in window coordinates
  bool depthTest;
  uint32_t depthFunc;
  uint32_t clearMask;  // GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT
  std::array<float, 4> clearColor;
};

// Drawing not handed to the device yet. Line vertices are clip coordinates (x, y, z, w); a
// bitmap's set pixels are the centres of the window pixels they light, with the raster
// position's window depth (x, y, z, 1).
struct WebBatch {
  std::vector<float> vertices;
  std::vector<WebDraw> draws;
};

// A glBitmap compiled into a display list: its set pixels as (x, y) offsets from its lower-left
// corner, unpacked when the list was made.
struct WebListBitmap {
  float xOrigin, yOrigin, xMove, yMove;
  std::vector<int32_t> pixels;
};

struct WebRasterPosition {
  double x, y, z;  // window coordinates
  bool valid;
};

struct WebGLState {
  uint32_t matrixMode;  // GL_MODELVIEW or GL_PROJECTION
  WebMatrix modelView, projection;
  WebViewport viewport;
  bool depthTest = false;
  bool texture2D = false;  // kept, but no texture is ever specified: it changes nothing drawn
  uint32_t depthFunc;
  std::array<float, 4> clearColor{};

  // Between glBegin(GL_LINES) and glEnd: the first vertex of the primitive in the batch and
  // projection times model-view, taken at glBegin.
  bool insideLines = false;
  uint32_t firstLineVertex = 0;
  WebMatrix lineTransform{};

  WebRasterPosition raster{0, 0, 0, true};

  // Display lists: only glBitmap is compiled into them, the one command the program puts
  // there. Every other command runs at once, even while a list is being compiled.
  std::unordered_map<uint32_t, std::vector<WebListBitmap>> lists;
  uint32_t nextListName = 1;  // above every name in use: glGenLists hands out from here
  uint32_t listBase = 0;
  uint32_t compilingList = 0;  // 0: none
  std::vector<WebListBitmap> compiling;

  // Of the attribute groups, only the list base is kept and saved: the program pushes no other.
  struct SavedAttributes {
    uint32_t mask, listBase;
  };
  std::vector<SavedAttributes> attributeStack;
  // Of the pixel-store state, only the unpack alignment.
  int32_t unpackAlignment = 4;
  struct SavedClientAttributes {
    uint32_t mask;
    int32_t unpackAlignment;
  };
  std::vector<SavedClientAttributes> clientAttributeStack;

  // Vertices of the lines drawn so far, counted as glEnd keeps them: the page reports how many
  // a frame drew.
  uint64_t lineVertices = 0;

  WebBatch batch;
  // Takes the batch after every drawing call, and empties it; null keeps the batch here.
  void (*submit)(void* device, WebBatch& batch) = nullptr;
  void* device = nullptr;

  WebGLState();
};

// The GL calls act on the current state; with none current they do nothing, and glGenLists
// gives 0. A context's WGL code makes its state current.
void webMakeGLStateCurrent(WebGLState* state);
WebGLState* webCurrentGLState();

// The subset's entry points by their GL and GLU names, as a loaded library hands them out;
// null for a name outside the subset.
void* webGLFunction(const char* name);
void* webGLUFunction(const char* name);
