/*
 * Carries out a small fixed-function subset of OpenGL on the CPU and turns it into draws for a
 * submit callback. The calls act on the state webMakeGLStateCurrent last set, and do nothing while
 * there is none. Matrix calls change the model-view or projection matrix; line vertices and raster
 * positions are transformed here, and the results go into the state's batch, four floats to a
 * vertex, beside WebDraw records that name ranges of them. Clear, End, CallLists and Bitmap hand
 * the batch over through Submit. Callers reach the functions by name, through webGLFunction and
 * webGLUFunction.
 */
#include "platform/web/gl_state.h"

#include <cmath>
#include <cstring>

#include "platform/gl_api.h"

namespace {

// The eight depth comparisons have consecutive values, 0x0200 to 0x0207, so DepthFunc can check
// its argument with one range test between these two.
constexpr GLenum GL_NEVER = 0x0200;
constexpr GLenum GL_ALWAYS = 0x0207;
// Applies to the server and the client stack separately; a push onto a full stack is ignored.
constexpr size_t kMaxAttributeStackDepth = 16;
constexpr double kPi = 3.14159265358979323846;
// glBitmap puts a bitmap's lower-left corner at floor(raster position - origin). This much is
// added first, so that a raster position a rounding error short of a whole pixel lands on it
// (Mesa does the same, and tests/support/bitmap_text reads text placed so).
constexpr double kPlacementSlack = 1e-4;

// Matrices are column-major, as in OpenGL: the element at a row and column is at index column * 4
// + row, so a translation sits at indices 12 to 14.
constexpr WebMatrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The one state the calls act on: the current context's, as a GL library keeps its own.
WebGLState* current = nullptr;

// The result applies b first and a second. It is built in a separate matrix, so a caller may
// assign it to one of the operands, as MultiplyCurrent does.
WebMatrix Product(const WebMatrix& a, const WebMatrix& b) {
  WebMatrix product;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[size_t(k * 4 + row)] * b[size_t(column * 4 + k)];
      product[size_t(column * 4 + row)] = sum;
    }
  return product;
}

// Anything but GL_PROJECTION means the model-view matrix; MatrixMode lets no third mode in.
WebMatrix& CurrentMatrix(WebGLState& state) {
  return state.matrixMode == GL_PROJECTION ? state.projection : state.modelView;
}

// The current matrix times m, as every matrix call of GL composes.
void MultiplyCurrent(const WebMatrix& m) {
  WebMatrix& target = CurrentMatrix(*current);
  target = Product(target, m);
}

// Treats the point as a column vector with a w of 1 and returns all four components, undivided.
std::array<double, 4> Transform(const WebMatrix& m, double x, double y, double z) {
  return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
          m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15]};
}

// Needs a current state, which the callers have checked. Without a callback, or with no draws, the
// batch is left as it is.
void Submit() {
  if (current->submit != nullptr && !current->batch.draws.empty()) current->submit(current->device, current->batch);
}

// Copies the viewport, depth settings and clear colour into the draw, so later state changes do
// not reach draws already queued. The range starts at the end of the vertices so far with a count
// of 0; the caller adds the vertices and count, or sets a clear mask.
WebDraw& AddDraw(WebDraw::Kind kind) {
  WebGLState& state = *current;
  const auto first = uint32_t(state.batch.vertices.size() / 4);
  return state.batch.draws.emplace_back(
      WebDraw{kind, first, 0, state.viewport, state.depthTest, state.depthFunc, 0, state.clearColor});
}

// The set pixels of a bitmap as GL unpacks it under the current alignment: rows bottom-up,
// the leftmost pixel in a byte's top bit.
std::vector<int32_t> UnpackBitmap(GLsizei width, GLsizei height, const GLubyte* bitmap) {
  std::vector<int32_t> pixels;
  if (bitmap == nullptr) return pixels;
  const auto alignment = size_t(current->unpackAlignment);
  const size_t rowBytes = (size_t(width) + 7) / 8;
  // Rows are padded up to a multiple of the alignment: a width of 10 takes 2 bytes, and with an
  // alignment of 4 the next row starts 4 bytes on.
  const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
  for (GLsizei y = 0; y < height; ++y)
    for (GLsizei x = 0; x < width; ++x)
      if (bitmap[size_t(y) * stride + size_t(x) / 8] & (0x80 >> (x % 8))) pixels.insert(pixels.end(), {x, y});
  return pixels;
}

// Lights the bitmap's pixels at the raster position and moves it on; an invalid raster
// position draws nothing and stays where it is.
void DrawBitmap(const WebListBitmap& bitmap) {
  WebGLState& state = *current;
  WebRasterPosition& raster = state.raster;
  if (!raster.valid) return;
  if (!bitmap.pixels.empty()) {
    const double left = std::floor(raster.x - double(bitmap.xOrigin) + kPlacementSlack);
    const double bottom = std::floor(raster.y - double(bitmap.yOrigin) + kPlacementSlack);
    // Bitmaps that follow one another under the same depth settings extend the last draw, so a
    // string of glyphs can become one draw. This works because that draw's vertices are the last
    // in the batch.
    WebDraw* draw = state.batch.draws.empty() ? nullptr : &state.batch.draws.back();
    if (draw == nullptr || draw->kind != WebDraw::kPixels || draw->depthTest != state.depthTest ||
        draw->depthFunc != state.depthFunc)
      draw = &AddDraw(WebDraw::kPixels);
    std::vector<float>& vertices = state.batch.vertices;
    // The half puts each point at the centre of its pixel. With a raster x of 10.6 and an origin
    // of 2, left is 8, and the bitmap's column 3 is drawn at 11.5. The coordinates are window
    // pixels, not clip space, with the raster position's depth as z.
    for (size_t i = 0; i < bitmap.pixels.size(); i += 2)
      vertices.insert(vertices.end(), {float(left + bitmap.pixels[i] + 0.5), float(bottom + bitmap.pixels[i + 1] + 0.5),
                                       float(raster.z), 1.0f});
    draw->count += uint32_t(bitmap.pixels.size() / 2);
  }
  // The move is added to the unrounded position, so fractions carry over to the next bitmap
  // instead of being lost in the floor above.
  raster.x += double(bitmap.xMove);
  raster.y += double(bitmap.yMove);
}

void Enable(GLenum cap) {
  if (current == nullptr) return;
  if (cap == GL_DEPTH_TEST) current->depthTest = true;
  if (cap == GL_TEXTURE_2D) current->texture2D = true;
}

void Disable(GLenum cap) {
  if (current == nullptr) return;
  if (cap == GL_DEPTH_TEST) current->depthTest = false;
  if (cap == GL_TEXTURE_2D) current->texture2D = false;
}

void DepthFunc(GLenum func) {
  if (current != nullptr && func >= GL_NEVER && func <= GL_ALWAYS) current->depthFunc = func;
}

void ClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  if (current == nullptr) return;
  const auto clamp = [](float value) { return value < 0 ? 0.0f : value > 1 ? 1.0f : value; };
  current->clearColor = {clamp(red), clamp(green), clamp(blue), clamp(alpha)};
}

void Clear(GLbitfield mask) {
  // One unsupported bit makes the whole call do nothing, rather than clearing only the buffers it
  // knows.
  if (current == nullptr || (mask & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)) != 0) return;
  AddDraw(WebDraw::kClear).clearMask = mask;
  Submit();
}

void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  // A negative size leaves the earlier viewport in place.
  if (current != nullptr && width >= 0 && height >= 0) current->viewport = {x, y, width, height};
}

void MatrixMode(GLenum mode) {
  if (current != nullptr && (mode == GL_MODELVIEW || mode == GL_PROJECTION)) current->matrixMode = mode;
}

void LoadIdentity() {
  if (current != nullptr) CurrentMatrix(*current) = kIdentity;
}

void Translatef(GLfloat x, GLfloat y, GLfloat z) {
  if (current == nullptr) return;
  MultiplyCurrent({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, double(x), double(y), double(z), 1});
}

void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  if (current == nullptr) return;
  const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
  // An axis of no length has no direction and could not be normalised; the matrix stays as it was.
  if (length == 0) return;
  const double ux = x / length, uy = y / length, uz = z / length;
  const double radians = double(angle) * kPi / 180;
  const double c = std::cos(radians), s = std::sin(radians), d = 1 - c;
  // Written column by column. For 90 degrees about z, c is about 0 and s is 1, so the first column
  // is (0, 1, 0): the x axis turns onto the y axis.
  MultiplyCurrent({ux * ux * d + c, uy * ux * d + uz * s, ux * uz * d - uy * s, 0,  //
                   ux * uy * d - uz * s, uy * uy * d + c, uy * uz * d + ux * s, 0,  //
                   ux * uz * d + uy * s, uy * uz * d - ux * s, uz * uz * d + c, 0,  //
                   0, 0, 0, 1});
}

void Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
  // Equal bounds would divide by zero below, so the call is ignored.
  if (current == nullptr || left == right || bottom == top || zNear == zFar) return;
  // Maps each range onto -1 to 1. With left 0 and right 640 the scale is 2 / 640 and the offset
  // -1, so x = 0 lands on -1 and x = 640 on 1.
  MultiplyCurrent({2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, -2 / (zFar - zNear), 0,
                   -(right + left) / (right - left), -(top + bottom) / (top - bottom), -(zFar + zNear) / (zFar - zNear),
                   1});
}

// The matrix as documented; an aspect of 0, infinity or NaN gives what the arithmetic gives
// (the program passes those for a client area of no width or height, where nothing shows).
void Perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  if (current == nullptr) return;
  // Half the field of view in radians, hence 360 and not 180; f is its cotangent, so a fovy of 90
  // gives 1. The -1 in the third column makes w the distance in front of the eye, -z.
  const double half = fovy * kPi / 360;
  const double f = std::cos(half) / std::sin(half);
  const double depth = zNear - zFar;
  MultiplyCurrent(
      {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / depth, -1, 0, 0, 2 * zFar * zNear / depth, 0});
}

void Begin(GLenum mode) {
  // Only lines are supported. Another mode leaves insideLines false, so the Vertex3d and End calls
  // that follow are ignored too.
  if (current == nullptr || current->insideLines || mode != GL_LINES) return;
  WebGLState& state = *current;
  state.insideLines = true;
  state.firstLineVertex = uint32_t(state.batch.vertices.size() / 4);
  // Both matrices are combined once here, so matrix calls made before End do not affect the lines
  // being collected.
  state.lineTransform = Product(state.projection, state.modelView);
}

void Vertex3d(GLdouble x, GLdouble y, GLdouble z) {
  if (current == nullptr || !current->insideLines) return;
  // Vertices are stored in clip space with their w; no division or clipping happens here.
  const std::array<double, 4> clip = Transform(current->lineTransform, x, y, z);
  current->batch.vertices.insert(current->batch.vertices.end(),
                                 {float(clip[0]), float(clip[1]), float(clip[2]), float(clip[3])});
}

void End() {
  if (current == nullptr || !current->insideLines) return;
  WebGLState& state = *current;
  state.insideLines = false;
  std::vector<float>& vertices = state.batch.vertices;
  // The vertices since Begin. With 5 of them, the resize drops the last one's four floats and the
  // draw gets a count of 4.
  const uint32_t count = uint32_t(vertices.size() / 4) - state.firstLineVertex;
  // A lone last vertex makes no line.
  vertices.resize(vertices.size() - 4 * (count % 2));
  if (count >= 2) {
    WebDraw& draw = AddDraw(WebDraw::kLines);
    // AddDraw set first to the end of the vertices, which are already in the batch, so it is moved
    // back to where Begin started.
    draw.first = state.firstLineVertex;
    draw.count = count - count % 2;
    // A running total that must not be reset per frame: SwapBuffers subtracts its value at the
    // previous swap to get the frame's count.
    state.lineVertices += draw.count;
  }
  Submit();
}

// Through both matrices and the viewport; outside the view volume the position is invalid.
void RasterPos2i(GLint x, GLint y) {
  if (current == nullptr) return;
  WebGLState& state = *current;
  // Transform takes the eye position's w as 1, which holds for a model-view matrix built from
  // identity, translations and rotations.
  const std::array<double, 4> eye = Transform(state.modelView, x, y, 0);
  const std::array<double, 4> clip = Transform(state.projection, eye[0], eye[1], eye[2]);
  const double w = clip[3];
  // A negative w fails these tests, so points behind the eye are rejected. NaN fails them as well,
  // which covers the matrices Perspective can give for a degenerate aspect.
  const bool inside = std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
  if (!inside) {
    state.raster.valid = false;
    return;
  }
  const WebViewport& view = state.viewport;
  // Divides by w and maps -1 to 1 onto the viewport, and depth onto 0 to 1: with x at 0 and a
  // width of 640, a clip x of 0 becomes 320.
  state.raster = {view.x + (clip[0] / w + 1) * view.width / 2, view.y + (clip[1] / w + 1) * view.height / 2,
                  (clip[2] / w + 1) / 2, true};
}

void PushAttrib(GLbitfield mask) {
  if (current == nullptr || current->attributeStack.size() >= kMaxAttributeStackDepth) return;
  // The list base is the one attribute saved; the mask is kept so that PopAttrib knows whether to
  // restore it.
  current->attributeStack.push_back({mask, current->listBase});
}

void PopAttrib() {
  if (current == nullptr || current->attributeStack.empty()) return;
  const WebGLState::SavedAttributes saved = current->attributeStack.back();
  current->attributeStack.pop_back();
  // An entry pushed without GL_LIST_BIT is still removed from the stack, but restores nothing.
  if (saved.mask & GL_LIST_BIT) current->listBase = saved.listBase;
}

void PushClientAttrib(GLbitfield mask) {
  if (current == nullptr || current->clientAttributeStack.size() >= kMaxAttributeStackDepth) return;
  current->clientAttributeStack.push_back({mask, current->unpackAlignment});
}

void PopClientAttrib() {
  if (current == nullptr || current->clientAttributeStack.empty()) return;
  const WebGLState::SavedClientAttributes saved = current->clientAttributeStack.back();
  current->clientAttributeStack.pop_back();
  if (saved.mask & GL_CLIENT_PIXEL_STORE_BIT) current->unpackAlignment = saved.unpackAlignment;
}

void PixelStorei(GLenum name, GLint value) {
  // Refusing other values also keeps zero out of the division in UnpackBitmap.
  if (current != nullptr && name == GL_UNPACK_ALIGNMENT && (value == 1 || value == 2 || value == 4 || value == 8))
    current->unpackAlignment = value;
}

GLuint GenLists(GLsizei range) {
  // The last test keeps the name counter from wrapping round to names already given out. 0 is the
  // failure result, as it is no valid list name.
  if (current == nullptr || range <= 0 || current->nextListName > UINT32_MAX - GLuint(range)) return 0;
  const GLuint first = current->nextListName;
  // Names are only reserved here; a list exists once EndList stores it, and CallLists skips names
  // without one.
  current->nextListName += GLuint(range);
  return first;
}

void NewList(GLuint list, GLenum mode) {
  if (current == nullptr || list == 0 || mode != GL_COMPILE || current->compilingList != 0) return;
  current->compilingList = list;
  current->compiling.clear();
  // A caller may pick a name GenLists never gave; moving the counter past it keeps GenLists from
  // handing it out later.
  if (list >= current->nextListName) current->nextListName = list + 1;
}

void EndList() {
  if (current == nullptr || current->compilingList == 0) return;
  // An older list of the same name is replaced only now, so it can still be called while the new
  // one compiles.
  current->lists[current->compilingList] = std::move(current->compiling);
  current->compiling.clear();
  current->compilingList = 0;
}

void ListBase(GLuint base) {
  if (current != nullptr) current->listBase = base;
}

void CallLists(GLsizei count, GLenum type, const void* lists) {
  if (current == nullptr || count < 0 || type != GL_UNSIGNED_BYTE || lists == nullptr) return;
  const auto* names = static_cast<const GLubyte*>(lists);
  for (GLsizei i = 0; i < count; ++i) {
    // Each byte is an offset from the list base: with a base of 1000, the character code 65 calls
    // list 1065.
    const auto found = current->lists.find(current->listBase + names[i]);
    if (found == current->lists.end()) continue;
    for (const WebListBitmap& bitmap : found->second) DrawBitmap(bitmap);
  }
  // Submitted once after the whole string, so its glyphs can share a draw.
  Submit();
}

void Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
            const GLubyte* bitmap) {
  if (current == nullptr || width < 0 || height < 0) return;
  // Unpacked before the choice between compiling and drawing, so a compiled bitmap keeps the
  // alignment in force when it was recorded, whatever PixelStorei sets later.
  WebListBitmap unpacked{xorig, yorig, xmove, ymove, UnpackBitmap(width, height, bitmap)};
  if (current->compilingList != 0) {
    current->compiling.push_back(std::move(unpacked));
    return;
  }
  DrawBitmap(unpacked);
  Submit();
}

// Pairs an OpenGL name with its function, whose type is erased so that differing signatures fit
// one table.
struct NamedFunction {
  const char* name;
  void* function;
};

// The cast drops the signature, so a caller must cast back to exactly the function's own type;
// WebAssembly traps on an indirect call through a mismatched one.
#define GL_FUNCTION(name, function) NamedFunction{name, reinterpret_cast<void*>(&function)}

// A function missing from this table cannot be found by name, so a new GL call needs an entry here
// as well as its definition.
const NamedFunction kGLFunctions[] = {
    GL_FUNCTION("glEnable", Enable),
    GL_FUNCTION("glDisable", Disable),
    GL_FUNCTION("glDepthFunc", DepthFunc),
    GL_FUNCTION("glClearColor", ClearColor),
    GL_FUNCTION("glClear", Clear),
    GL_FUNCTION("glViewport", Viewport),
    GL_FUNCTION("glMatrixMode", MatrixMode),
    GL_FUNCTION("glLoadIdentity", LoadIdentity),
    GL_FUNCTION("glTranslatef", Translatef),
    GL_FUNCTION("glRotatef", Rotatef),
    GL_FUNCTION("glOrtho", Ortho),
    GL_FUNCTION("glBegin", Begin),
    GL_FUNCTION("glEnd", End),
    GL_FUNCTION("glVertex3d", Vertex3d),
    GL_FUNCTION("glRasterPos2i", RasterPos2i),
    GL_FUNCTION("glPushAttrib", PushAttrib),
    GL_FUNCTION("glPopAttrib", PopAttrib),
    GL_FUNCTION("glPushClientAttrib", PushClientAttrib),
    GL_FUNCTION("glPopClientAttrib", PopClientAttrib),
    GL_FUNCTION("glPixelStorei", PixelStorei),
    GL_FUNCTION("glGenLists", GenLists),
    GL_FUNCTION("glNewList", NewList),
    GL_FUNCTION("glEndList", EndList),
    GL_FUNCTION("glListBase", ListBase),
    GL_FUNCTION("glCallLists", CallLists),
    GL_FUNCTION("glBitmap", Bitmap),
};

const NamedFunction kGLUFunctions[] = {GL_FUNCTION("gluPerspective", Perspective)};

#undef GL_FUNCTION

// N is deduced from the array, so the tables can grow without a count to maintain. The match is
// exact and case-sensitive; null means the name is not supported.
template <size_t N>
void* Find(const NamedFunction (&functions)[N], const char* name) {
  for (const NamedFunction& entry : functions)
    if (std::strcmp(entry.name, name) == 0) return entry.function;
  return nullptr;
}

}  // namespace

// Starts from GL's defaults for the matrices, matrix mode and depth comparison. The viewport is
// empty until one is set.
WebGLState::WebGLState()
    : matrixMode(GL_MODELVIEW), modelView(kIdentity), projection(kIdentity), viewport{0, 0, 0, 0}, depthFunc(GL_LESS) {}

// Stores the pointer without taking ownership: a state must stay alive while it is current. Null
// makes the GL calls do nothing.
void webMakeGLStateCurrent(WebGLState* state) { current = state; }

WebGLState* webCurrentGLState() { return current; }

void* webGLFunction(const char* name) { return Find(kGLFunctions, name); }

void* webGLUFunction(const char* name) { return Find(kGLUFunctions, name); }
