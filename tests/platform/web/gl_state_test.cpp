// The browser's GL subset as plain state: through the `gl` table, filled with its entry points
// by name, against a state with no device, whose batch stays to be read. Runs natively and
// under node.
#include "platform/web/gl_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl_api.h"

namespace {

using testing::ElementsAre;
using Pixel = std::pair<int, int>;

// Declared as typed constants, which compiles only as long as no included header defines these
// names as macros.
constexpr GLenum GL_TRIANGLES = 0x0004;
constexpr GLenum GL_COMPILE_AND_EXECUTE = 0x1301;
constexpr GLenum GL_GREATER = 0x0204;
constexpr GLenum GL_LIGHTING = 0x0B50;
constexpr GLbitfield GL_ENABLE_BIT = 0x00002000;
constexpr GLbitfield GL_STENCIL_BUFFER_BIT = 0x00000400;

// Looks a name up in GLU's table if it starts with "glu" and in GL's otherwise, then casts the
// result to the slot's own type. The cast checks nothing, so the slot's signature must match the
// entry point's. An unknown name is recorded as a failure and leaves the slot null.
template <class Function>
void Take(Function& slot, const char* name) {
  void* function = std::strncmp(name, "glu", 3) == 0 ? webGLUFunction(name) : webGLFunction(name);
  if (function == nullptr) ADD_FAILURE() << name << " is not in the subset";
  slot = reinterpret_cast<Function>(function);
}

// One token gives both the slot and the string looked up, so the two cannot drift apart.
#define TAKE(name) Take(gl.name, #name)

// Fills the global gl table with the subset's entry points and makes state_ current, so that calls
// through gl act on a state the tests can inspect. GoogleTest builds a new fixture for each test,
// so every test starts from a new state_. With no device set, draws pile up in state_.batch, and
// that is where the helpers read their results; a test that wants only its latest draws empties
// the batch first.
class GLSubset : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = gl;
    TAKE(gluPerspective);
    TAKE(glEnable), TAKE(glDisable), TAKE(glDepthFunc), TAKE(glClearColor), TAKE(glClear), TAKE(glViewport);
    TAKE(glMatrixMode), TAKE(glLoadIdentity), TAKE(glTranslatef), TAKE(glRotatef), TAKE(glOrtho);
    TAKE(glBegin), TAKE(glEnd), TAKE(glVertex3d), TAKE(glRasterPos2i);
    TAKE(glPushAttrib), TAKE(glPopAttrib), TAKE(glPushClientAttrib), TAKE(glPopClientAttrib), TAKE(glPixelStorei);
    TAKE(glGenLists), TAKE(glNewList), TAKE(glEndList), TAKE(glListBase), TAKE(glCallLists), TAKE(glBitmap);
    // Has to come before glViewport, since calls made without a current state do nothing.
    webMakeGLStateCurrent(&state_);
    gl.glViewport(0, 0, 640, 480);
  }
  void TearDown() override {
    // state_ dies with the fixture, so it stops being current first; otherwise a later call would
    // reach a destroyed object.
    webMakeGLStateCurrent(nullptr);
    gl = saved_;
  }

  // The overlay's space: (0, 0) top left, (640, 480) bottom right.
  void OverlaySpace() {
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(0, 640, 480, 0, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
  }
  // Window coordinates themselves, y up: raster positions land where they are given.
  void WindowSpace() {
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(0, 640, 0, 480, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
  }

  // The clip coordinates the current matrices give a point.
  std::array<float, 4> Clip(double x, double y, double z) {
    // Reads the transform back from the batch, where a line's vertices are stored as four clip
    // coordinates each. The start index skips vertices left by earlier calls. The point is given
    // twice because a lone vertex makes no line. If nothing was added the result is all zeros,
    // which no expectation in these tests matches, as each has a nonzero w.
    const size_t start = state_.batch.vertices.size();
    gl.glBegin(GL_LINES);
    gl.glVertex3d(x, y, z);
    gl.glVertex3d(x, y, z);
    gl.glEnd();
    const std::vector<float>& vertices = state_.batch.vertices;
    std::array<float, 4> clip{};
    if (vertices.size() >= start + 8)
      for (size_t i = 0; i < 4; ++i) clip[i] = vertices[start + i];
    return clip;
  }

  // The window pixels every bitmap drawn so far lit.
  std::multiset<Pixel> LitPixels() const {
    // A multiset keeps duplicates, so a pixel lit twice does not compare equal to the same pixel
    // lit once.
    std::multiset<Pixel> pixels;
    for (const WebDraw& draw : state_.batch.draws) {
      if (draw.kind != WebDraw::kPixels) continue;
      for (uint32_t i = draw.first; i < draw.first + draw.count; ++i) {
        // first and count are in vertices, and each vertex takes four floats, hence the factor 4.
        // For bitmaps x and y are window coordinates at a pixel's centre: 9.5 and 18.5 stand for
        // pixel (9, 18).
        const float* vertex = &state_.batch.vertices[4 * i];
        pixels.insert({int(std::floor(vertex[0])), int(std::floor(vertex[1]))});
        EXPECT_EQ(vertex[0] - std::floor(vertex[0]), 0.5f) << "a pixel's centre";
        EXPECT_EQ(vertex[1] - std::floor(vertex[1]), 0.5f) << "a pixel's centre";
      }
    }
    return pixels;
  }

  std::vector<WebDraw::Kind> DrawKinds() const {
    std::vector<WebDraw::Kind> kinds;
    for (const WebDraw& draw : state_.batch.draws) kinds.push_back(draw.kind);
    return kinds;
  }

  WebGLState state_;
  GLApi saved_;
};

// The tolerance is absolute up to magnitude 1 and relative above it: 1e-5 for an expected 0.5, but
// 0.00256 for an expected 256, where a float's own steps are coarser.
void ExpectNear(const std::array<float, 4>& actual, const std::array<double, 4>& expected) {
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::max(1.0, std::fabs(expected[i]))) << "coordinate " << i;
}

TEST(GLSubsetNames, HoldTheTablesEntriesAndNothingMore) {
  // What the program never calls is not there: no colour, no gluLookAt.
  for (const char* name :
       {"glColor3f", "glPushMatrix", "glDrawArrays", "glLoadMatrixd", "gluLookAt", "wglMakeCurrent"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(webGLFunction(name), nullptr);
    EXPECT_EQ(webGLUFunction(name), nullptr);
  }
  // Each lookup must also refuse the other library's names, so a caller that asks the wrong one
  // gets null.
  EXPECT_EQ(webGLFunction("gluPerspective"), nullptr) << "GLU's entry is GLU's library's";
  EXPECT_EQ(webGLUFunction("glBegin"), nullptr);
}

// SetUp has set nothing but the viewport, so the values read here are the state's initial ones.
// Clip returning its point unchanged with w = 1 shows that both matrices begin as the identity.
TEST_F(GLSubset, StartsAsGLDoes) {
  EXPECT_EQ(state_.matrixMode, GL_MODELVIEW);
  EXPECT_FALSE(state_.depthTest);
  EXPECT_FALSE(state_.texture2D);
  EXPECT_EQ(state_.depthFunc, GL_LESS);
  EXPECT_EQ(state_.unpackAlignment, 4);
  EXPECT_EQ(state_.listBase, 0u);
  EXPECT_TRUE(state_.raster.valid);
  ExpectNear(Clip(1, 2, 3), {1, 2, 3, 1});
}

struct MatrixCase {
  const char* name;
  std::function<void()> calls;  // made with the model-view matrix chosen and the identity in both
  std::array<double, 3> point;
  std::array<double, 4> clip;
};

TEST_F(GLSubset, MatrixCallsComposeAsGLDoes) {
  const double f = std::sqrt(3.0);  // cot(30 degrees)
  const double r = std::sqrt(0.5);
  // Calls multiply on the right, so a point meets the last one first. For the eye (-7.5, 15r,
  // 7.5), the turn about y gives x = 0 and z = 15r; the turn about x gives y = 7.5 - 7.5 = 0 and z
  // = 7.5 + 7.5 = 15; the translation by -15 then leaves the origin.
  const auto demoCamera = [] {
    gl.glTranslatef(0, 0, -15);
    gl.glRotatef(45, 1, 0, 0);
    gl.glRotatef(45, 0, 1, 0);
  };
  // The cases with no axis and with no width expect their point back unchanged: such a call must
  // leave the matrix alone rather than fill it with the results of a division by zero.
  const MatrixCase cases[] = {
      {"translate", [] { gl.glTranslatef(1, 2, 3); }, {1, 1, 1}, {2, 3, 4, 1}},
      {"rotate about z", [] { gl.glRotatef(90, 0, 0, 1); }, {1, 0, 0}, {0, 1, 0, 1}},
      {"rotate about an unnormalised axis", [] { gl.glRotatef(90, 0, 0, 5); }, {1, 0, 0}, {0, 1, 0, 1}},
      {"rotate about x", [] { gl.glRotatef(90, 1, 0, 0); }, {0, 1, 0}, {0, 0, 1, 1}},
      {"rotate about no axis", [] { gl.glRotatef(90, 0, 0, 0); }, {1, 2, 3}, {1, 2, 3, 1}},
      {"translate, then rotate: the rotation applies first",
       [] {
         gl.glTranslatef(10, 0, 0);
         gl.glRotatef(90, 0, 0, 1);
       },
       {1, 0, 0},
       {10, 1, 0, 1}},
      // The demo's camera: its eye, 15 from the origin and 45 degrees up, is the eye-space origin.
      {"the demo's camera", demoCamera, {-7.5, 15 * r, 7.5}, {0, 0, 0, 1}},
      {"the demo's camera on the x axis", demoCamera, {1, 0, 0}, {r, 0.5, -15.5, 1}},
      {"the overlay's ortho, top left", [] { gl.glOrtho(0, 640, 480, 0, -1, 1); }, {0, 0, 0}, {-1, 1, 0, 1}},
      {"the overlay's ortho, bottom right", [] { gl.glOrtho(0, 640, 480, 0, -1, 1); }, {640, 480, 0}, {1, -1, 0, 1}},
      {"ortho in depth", [] { gl.glOrtho(0, 640, 480, 0, -1, 1); }, {320, 240, 0.5}, {0, 0, -0.5, 1}},
      {"ortho with no width", [] { gl.glOrtho(1, 1, 0, 480, -1, 1); }, {1, 2, 3}, {1, 2, 3, 1}},
      {"perspective, near plane", [] { gl.gluPerspective(60, 4.0 / 3, 1, 256); }, {0, 0, -1}, {0, 0, -1, 1}},
      {"perspective, far plane", [] { gl.gluPerspective(60, 4.0 / 3, 1, 256); }, {0, 0, -256}, {0, 0, 256, 256}},
      {"perspective, off the axis", [] { gl.gluPerspective(60, 4.0 / 3, 1, 256); }, {1, 1, -2},
       {f * 0.75, f, (257.0 * 2 - 512) / 255, 2}},
  };
  // Both matrices are reset for each case, and the model-view is chosen last, so even the ortho
  // and perspective calls act on it while the projection stays the identity. Off the axis, (1, 1,
  // -2) gives x = f / (4/3) = 0.75f, z = (257 * 2 - 512) / 255 = 2/255 and w = 2, before any
  // division by w.
  for (const MatrixCase& example : cases) {
    SCOPED_TRACE(example.name);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    example.calls();
    ExpectNear(Clip(example.point[0], example.point[1], example.point[2]), example.clip);
  }
}

TEST_F(GLSubset, EachMatrixModeHasItsOwnMatrixAndTheProjectionAppliesAfterTheModelView) {
  gl.glMatrixMode(GL_PROJECTION);
  gl.glOrtho(-2, 2, -2, 2, -2, 2);  // halves x, y and z (negated)
  gl.glMatrixMode(0x1702);          // the texture matrix is not in the subset: the mode stays
  gl.glTranslatef(1, 0, 0);         // so this moves the projection too
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glTranslatef(0, 1, 0);
  // Model-view first: (0, 1, 0) moved up by 1, then the projection's move right, then halved.
  ExpectNear(Clip(0, 1, 0), {0.5, 1, 0, 1});
  // Resets the model-view alone. The projection keeps its move and its scale, so x is (0 + 1) / 2
  // = 0.5 and y is now 1 / 2 = 0.5.
  gl.glLoadIdentity();
  ExpectNear(Clip(0, 1, 0), {0.5, 0.5, 0, 1});
}

TEST_F(GLSubset, MatricesAreKeptInDouble) {
  // 1/3 in float is 0.3333333432674408; composed in double, the product's error stays below
  // what float arithmetic would leave.
  gl.glTranslatef(1.0f / 3, 0, 0);
  gl.glTranslatef(1.0f / 3, 0, 0);
  gl.glTranslatef(1.0f / 3, 0, 0);
  // Element 12 is the x translation in GL's column-major order. Three times the float nearest 1/3
  // is 1 + 2^-25: a double holds that exactly, while a float would round it to 1, so an exact
  // comparison tells the two apart.
  EXPECT_EQ(state_.modelView[12], 3 * double(1.0f / 3));
}

struct RasterCase {
  const char* name;
  GLint x, y;
  bool valid;
  double windowX, windowY;
};

TEST_F(GLSubset, RasterPositionsGoThroughBothMatricesAndTheViewportAndOutsideTheVolumeAreInvalid) {
  // The overlay's y runs down and the window's runs up, so y = 15 lands at 480 - 15 = 465. Depth 0
  // is the middle of the volume, which maps to 0.5. Points exactly on an edge still count as
  // inside.
  const RasterCase cases[] = {
      {"the readout's", 5, 15, true, 5, 465},
      {"top-left corner, on the volume's edge", 0, 0, true, 0, 480},
      {"bottom-right corner, on the edge", 640, 480, true, 640, 0},
      {"left of the volume", -1, 15, false, 0, 0},
      {"right of it", 641, 15, false, 0, 0},
      {"below it", 5, 481, false, 0, 0},
  };
  OverlaySpace();
  for (const RasterCase& example : cases) {
    SCOPED_TRACE(example.name);
    gl.glRasterPos2i(example.x, example.y);
    EXPECT_EQ(state_.raster.valid, example.valid);
    // An invalid position has no coordinates to compare; the zeros in those rows are fillers.
    if (!example.valid) continue;
    EXPECT_DOUBLE_EQ(state_.raster.x, example.windowX);
    EXPECT_DOUBLE_EQ(state_.raster.y, example.windowY);
    EXPECT_DOUBLE_EQ(state_.raster.z, 0.5);
  }

  // Behind the far plane, by the model-view.
  gl.glTranslatef(0, 0, -2);
  // The ortho from -1 to 1 negates z, so -2 becomes a clip z of 2, beyond w = 1.
  gl.glRasterPos2i(5, 15);
  EXPECT_FALSE(state_.raster.valid);

  // A viewport of its own places it within that.
  gl.glLoadIdentity();
  // Set before the raster position, which is worked out when it is given. The results are 100 + 5
  // / 640 * 320 = 102.5 and 50 + 465 / 480 * 240 = 282.5.
  gl.glViewport(100, 50, 320, 240);
  gl.glRasterPos2i(5, 15);
  EXPECT_TRUE(state_.raster.valid);
  EXPECT_DOUBLE_EQ(state_.raster.x, 102.5);
  EXPECT_DOUBLE_EQ(state_.raster.y, 282.5);
}

// Bottom row first, each two bytes wide (up to 16 pixels), padded to the alignment.
std::vector<GLubyte> Rows(const std::vector<uint16_t>& rows, size_t stride) {
  // The padding is all ones, so a reader that steps by the wrong stride lights extra pixels
  // instead of passing unnoticed. The stride must be at least 2, because two bytes are written per
  // row.
  std::vector<GLubyte> image(rows.size() * stride, 0xFF);  // what GL must not read
  for (size_t row = 0; row < rows.size(); ++row) {
    // High byte first, as the top bit of a row's first byte is its leftmost pixel.
    image[row * stride] = GLubyte(rows[row] >> 8);
    image[row * stride + 1] = GLubyte(rows[row] & 0xFF);
  }
  return image;
}

TEST_F(GLSubset, ABitmapLightsItsSetPixelsFromItsOriginAndMovesTheRasterPositionByItsAdvance) {
  WindowSpace();
  // The two rows are one byte each with no padding. Under the default alignment of 4 the second
  // row would be looked for at byte 4, past the end of the image.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Three wide: #.# on the bottom row, .#. above it.
  const GLubyte image[] = {0xA0, 0x40};
  gl.glRasterPos2i(10, 20);
  // The corner is the raster position less the origin: (10 - 1, 20 - 2) = (9, 18). 0xA0 starts
  // with bits 101 and lights x = 9 and 11; 0x40 starts with 010 and lights x = 10 one row up. The
  // raster position then moves by (4, 1) to (14, 21).
  gl.glBitmap(3, 2, 1, 2, 4, 1, image);
  EXPECT_EQ(LitPixels(), (std::multiset<Pixel>{{9, 18}, {11, 18}, {10, 19}}));
  EXPECT_DOUBLE_EQ(state_.raster.x, 14);
  EXPECT_DOUBLE_EQ(state_.raster.y, 21);

  // The next one starts where the first moved the raster position: floor(14 - 1), floor(21 - 2).
  state_.batch = {};
  gl.glBitmap(3, 2, 1, 2, 4, 1, image);
  EXPECT_EQ(LitPixels(), (std::multiset<Pixel>{{13, 19}, {15, 19}, {14, 20}}));
}

TEST_F(GLSubset, ABitmapLandsOnTheWholePixelBelowAFractionalCornerAndOnOneARoundingErrorShort) {
  WindowSpace();
  const GLubyte image[4] = {0x80};
  // 10 - 0.5 = 9.5 and 20 - 0.25 = 19.75 round down to (9, 19); negative origins give 10.75 and
  // 20.5, so (10, 20). The last case lies at about 8.99999, where a plain floor would give 8; the
  // expected 9 calls for a small allowance before rounding down.
  const struct {
    float xOrigin, yOrigin;
    Pixel pixel;
  } cases[] = {{0.5f, 0.25f, {9, 19}}, {-0.75f, -0.5f, {10, 20}}, {0.99999f, 0, {9, 20}}, {1.00001f, 0, {9, 20}}};
  for (const auto& example : cases) {
    SCOPED_TRACE(example.xOrigin);
    // LitPixels reads everything in the batch, so the previous case's pixel has to go first.
    state_.batch = {};
    gl.glRasterPos2i(10, 20);
    gl.glBitmap(1, 1, example.xOrigin, example.yOrigin, 0, 0, image);
    EXPECT_EQ(LitPixels(), (std::multiset<Pixel>{example.pixel}));
  }
}

TEST_F(GLSubset, AnInvalidRasterPositionDrawsNoBitmapAndDoesNotMove) {
  OverlaySpace();
  const GLubyte image[4] = {0xFF};
  gl.glRasterPos2i(-5, 15);
  // Passes an advance of 8 that must have no effect. The same call from a valid position below
  // draws 8 pixels and moves x from 5 to 13, so it is the position, not the image, that stops this
  // one.
  gl.glBitmap(8, 1, 0, 0, 8, 0, image);
  EXPECT_TRUE(LitPixels().empty());
  EXPECT_FALSE(state_.raster.valid);
  gl.glRasterPos2i(5, 15);
  gl.glBitmap(8, 1, 0, 0, 8, 0, image);
  EXPECT_EQ(LitPixels().size(), 8u);
  EXPECT_DOUBLE_EQ(state_.raster.x, 13);
}

TEST_F(GLSubset, BitmapRowsAreReadWithTheUnpackAlignmentInForce) {
  WindowSpace();
  const std::vector<uint16_t> rows = {0x8040, 0x0040};  // 10 wide: pixels 0 and 9, then 9
  const std::multiset<Pixel> expected{{0, 0}, {9, 0}, {9, 1}};
  for (const GLint alignment : {1, 2, 4, 8}) {
    SCOPED_TRACE(alignment);
    state_.batch = {};
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // Ten pixels need two bytes, rounded up to a multiple of the alignment: a stride of 2 for
    // alignments 1 and 2, then 4 and 8.
    const std::vector<GLubyte> image = Rows(rows, size_t(alignment < 2 ? 2 : alignment));
    gl.glRasterPos2i(0, 0);
    gl.glBitmap(10, 2, 0, 0, 0, 0, image.data());
    EXPECT_EQ(LitPixels(), expected);
  }
  // The loop ended with 8, so that is the value a refused alignment must leave in place.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 3);
  EXPECT_EQ(state_.unpackAlignment, 8) << "3 is no alignment";
}

TEST_F(GLSubset, TheClientAttributeStackSavesTheUnpackAlignment) {
  gl.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Saves no alignment but still takes a level of the stack. The first pop therefore uses up this
  // level and leaves 2, and the second brings back the 4 saved by the outer push.
  gl.glPushClientAttrib(0);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  gl.glPopClientAttrib();
  EXPECT_EQ(state_.unpackAlignment, 2) << "a push without the pixel-store bit keeps nothing";
  gl.glPopClientAttrib();
  EXPECT_EQ(state_.unpackAlignment, 4);
  gl.glPopClientAttrib();
  EXPECT_EQ(state_.unpackAlignment, 4) << "an empty stack pops nothing";
}

TEST_F(GLSubset, GenListsHandsOutConsecutiveUnusedNames) {
  EXPECT_EQ(gl.glGenLists(256), 1u);
  EXPECT_EQ(gl.glGenLists(2), 257u);
  EXPECT_EQ(gl.glGenLists(0), 0u);
  EXPECT_EQ(gl.glGenLists(-1), 0u);
  // A name given to glNewList is in use from then on.
  gl.glNewList(1000, GL_COMPILE);
  gl.glEndList();
  // Names 259 to 999 are still free, but the expected name follows the highest one in use.
  EXPECT_EQ(gl.glGenLists(1), 1001u);
}

// A list per glyph: code c draws c pixels in a row and advances by 10.
GLuint CompileCountingGlyphs(const std::vector<unsigned char>& codes) {
  // Reserves 256 names so that base plus any byte value is a valid list. Codes that are not
  // compiled stay as empty lists, and text may name them.
  const GLuint base = gl.glGenLists(256);
  // Four bytes hold 32 pixels, the most that code % 33 can ask for. The array is gone by the time
  // the lists are called, so glBitmap has to take its pixels while the list is compiled.
  const GLubyte row[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const unsigned char code : codes) {
    gl.glNewList(base + code, GL_COMPILE);
    gl.glBitmap(code % 33, 1, 0, 0, 10, 0, row);
    gl.glEndList();
  }
  return base;
}

TEST_F(GLSubset, CompilingAListDrawsNothingAndCallingItDrawsItsBitmap) {
  WindowSpace();
  gl.glRasterPos2i(100, 100);
  const GLuint base = CompileCountingGlyphs({3, 'A', 255});
  EXPECT_TRUE(state_.batch.draws.empty());
  EXPECT_DOUBLE_EQ(state_.raster.x, 100) << "compiling moves nothing";

  // Each byte of the text is added to this base to find its list, so the text can hold character
  // codes directly.
  gl.glListBase(base);
  const unsigned char text[] = {3, 255, 7};  // 7 names a reserved, empty list
  gl.glCallLists(3, GL_UNSIGNED_BYTE, text);
  std::multiset<Pixel> expected;
  for (int x = 100; x < 103; ++x) expected.insert({x, 100});
  // Code 255 reaches the last of the 256 lists: 255 % 33 = 24 pixels, after the first advance.
  for (int x = 110; x < 134; ++x) expected.insert({x, 100});
  EXPECT_EQ(LitPixels(), expected);
  EXPECT_DOUBLE_EQ(state_.raster.x, 120) << "two glyphs advanced; the empty list moves nothing";
  EXPECT_THAT(DrawKinds(), ElementsAre(WebDraw::kPixels)) << "one string, one draw";
}

TEST_F(GLSubset, CallingNoListsDrawsNothing) {
  WindowSpace();
  const GLuint base = CompileCountingGlyphs({'A'});
  gl.glListBase(base);
  gl.glRasterPos2i(100, 100);
  gl.glCallLists(0, GL_UNSIGNED_BYTE, "A");
  // Asks for a four-byte name where the data is a short string, so the type has to be refused
  // before a name is read.
  gl.glCallLists(1, 0x1404 /* GL_INT */, "A");
  EXPECT_TRUE(state_.batch.draws.empty());
  EXPECT_DOUBLE_EQ(state_.raster.x, 100);
}

TEST_F(GLSubset, OnlyGLCompileMakesAListAndOneAtATime) {
  WindowSpace();
  gl.glRasterPos2i(0, 0);
  const GLubyte pixel[4] = {0x80};
  // This mode is refused, so no list 5 comes into being and the glEndList below finds nothing
  // open.
  gl.glNewList(5, GL_COMPILE_AND_EXECUTE);
  gl.glBitmap(1, 1, 0, 0, 1, 0, pixel);  // not compiling: drawn at once
  gl.glEndList();
  EXPECT_EQ(LitPixels().size(), 1u);
  EXPECT_EQ(state_.lists.count(5), 0u);

  gl.glNewList(6, GL_COMPILE);
  // The refusal must leave list 6 open, so the bitmap that follows is stored there and the first
  // glEndList closes it.
  gl.glNewList(7, GL_COMPILE);  // refused while 6 is open
  gl.glBitmap(1, 1, 0, 0, 1, 0, pixel);
  gl.glEndList();
  gl.glEndList();  // nothing open: ignored
  ASSERT_EQ(state_.lists.count(6), 1u);
  EXPECT_EQ(state_.lists.at(6).size(), 1u);
  EXPECT_EQ(state_.lists.count(7), 0u);

  // A list made again replaces the old one.
  gl.glNewList(6, GL_COMPILE);
  gl.glEndList();
  EXPECT_TRUE(state_.lists.at(6).empty());
}

TEST_F(GLSubset, CommandsOtherThanGLBitmapRunAtOnceWhileAListIsCompiled) {
  gl.glNewList(1, GL_COMPILE);
  // Full GL would store this call and the next in the list and run them when it is called. Here
  // only bitmaps are stored, so both take effect at once.
  gl.glListBase(42);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glEndList();
  EXPECT_EQ(state_.listBase, 42u);
  EXPECT_TRUE(state_.depthTest);
}

TEST_F(GLSubset, PushAndPopAttribSaveAndRestoreTheListBase) {
  gl.glListBase(3);
  gl.glPushAttrib(GL_LIST_BIT);
  gl.glListBase(1000);
  // Takes a stack level like any other push, so the next pop removes it and leaves 2000; the pop
  // after that reaches the list-bit level and restores 3.
  gl.glPushAttrib(GL_ENABLE_BIT);  // another group: the list base is not restored by it
  gl.glListBase(2000);
  gl.glPopAttrib();
  EXPECT_EQ(state_.listBase, 2000u);
  gl.glPopAttrib();
  EXPECT_EQ(state_.listBase, 3u);
  gl.glPopAttrib();
  EXPECT_EQ(state_.listBase, 3u) << "an empty stack pops nothing";

  // Sixteen levels deep, as GL promises at least; a push beyond is refused.
  for (GLuint level = 0; level < 17; ++level) {
    gl.glListBase(level);
    gl.glPushAttrib(GL_LIST_BIT);
  }
  // Pushes for levels 0 to 15 fill the stack, and the one for level 16 is dropped. The top entry
  // therefore holds 15, which the pop restores over the current 16.
  EXPECT_EQ(state_.attributeStack.size(), 16u);
  gl.glPopAttrib();
  EXPECT_EQ(state_.listBase, 15u);
}

TEST_F(GLSubset, ALinePrimitiveTakesPairsOfVerticesAndTheStateOfItsEnd) {
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_GREATER);
  gl.glViewport(1, 2, 30, 40);
  gl.glVertex3d(9, 9, 9);  // outside a primitive: ignored
  gl.glBegin(GL_LINES);
  gl.glVertex3d(1, 0, 0);
  gl.glVertex3d(0, 1, 0);
  gl.glVertex3d(0, 0, 1);  // a lone last vertex makes no line
  gl.glEnd();
  // No primitive is open any more, so this second glEnd must not add a draw.
  gl.glEnd();
  ASSERT_EQ(state_.batch.draws.size(), 1u);
  // Refers into the batch's vector, so it must not be used after a later call that may add a draw.
  const WebDraw& draw = state_.batch.draws[0];
  EXPECT_EQ(draw.kind, WebDraw::kLines);
  EXPECT_EQ(draw.first, 0u);
  EXPECT_EQ(draw.count, 2u);
  // Both matrices are the identity, so the clip coordinates are the given ones with w = 1. The
  // third vertex is dropped, leaving two vertices of four floats.
  EXPECT_EQ(state_.batch.vertices, (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 1}));
  EXPECT_TRUE(draw.depthTest);
  EXPECT_EQ(draw.depthFunc, GL_GREATER);
  EXPECT_EQ(draw.viewport.x, 1);
  EXPECT_EQ(draw.viewport.height, 40);

  // Only GL_LINES is in the subset: other primitives are refused, and their vertices with them.
  gl.glBegin(GL_TRIANGLES);
  gl.glVertex3d(1, 0, 0);
  gl.glVertex3d(0, 1, 0);
  gl.glEnd();
  EXPECT_EQ(state_.batch.draws.size(), 1u);
  EXPECT_EQ(state_.batch.vertices.size(), 8u);

  // An empty primitive draws nothing.
  gl.glBegin(GL_LINES);
  gl.glEnd();
  EXPECT_EQ(state_.batch.draws.size(), 1u);
}

TEST_F(GLSubset, EnableDepthAndClearKeepWhatTheSubsetKnows) {
  gl.glEnable(GL_DEPTH_TEST);
  gl.glEnable(GL_TEXTURE_2D);
  // Unknown to the subset: it has to be ignored without touching the two flags that are known.
  gl.glEnable(GL_LIGHTING);
  EXPECT_TRUE(state_.depthTest);
  EXPECT_TRUE(state_.texture2D);
  gl.glDisable(GL_TEXTURE_2D);
  EXPECT_TRUE(state_.depthTest);
  EXPECT_FALSE(state_.texture2D);
  // A refused comparison keeps the old one, here still the initial GL_LESS.
  gl.glDepthFunc(0x0100);  // no comparison
  EXPECT_EQ(state_.depthFunc, GL_LESS);

  gl.glClearColor(-1, 0.5f, 2, 0);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // One unsupported bit refuses the whole call, including the colour part, so the batch holds just
  // the clear before it.
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // no stencil buffer in the subset: refused
  ASSERT_EQ(state_.batch.draws.size(), 1u);
  const WebDraw& clear = state_.batch.draws[0];
  EXPECT_EQ(clear.kind, WebDraw::kClear);
  EXPECT_EQ(clear.clearMask, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(clear.clearColor, (std::array<float, 4>{0, 0.5f, 1, 0})) << "clamped to 0..1";
}

TEST_F(GLSubset, EveryDrawingCallHandsItsBatchToTheDeviceAndStateCallsDoNot) {
  struct Device {
    std::vector<std::vector<WebDraw::Kind>> batches;
  } device;
  // submit gets this pointer back as its opaque argument and casts it to Device, so the two must
  // be set as a pair.
  state_.device = &device;
  // Notes the kinds before emptying the batch. The emptying is the device's job: without it each
  // later batch would repeat the draws already handed over.
  state_.submit = [](void* opaque, WebBatch& batch) {
    std::vector<WebDraw::Kind> kinds;
    for (const WebDraw& draw : batch.draws) kinds.push_back(draw.kind);
    static_cast<Device*>(opaque)->batches.push_back(kinds);
    batch.vertices.clear();
    batch.draws.clear();
  };
  WindowSpace();
  const GLuint base = CompileCountingGlyphs({'A'});
  gl.glListBase(base);
  gl.glRasterPos2i(5, 5);
  // Matrix calls, compiling lists, the list base and the raster position have all run by now, and
  // none may submit.
  EXPECT_TRUE(device.batches.empty()) << "no drawing yet";
  const GLubyte pixel[4] = {0x80};
  gl.glClear(GL_COLOR_BUFFER_BIT);
  gl.glBegin(GL_LINES);
  gl.glVertex3d(0, 0, 0);
  gl.glVertex3d(1, 1, 0);
  gl.glEnd();
  gl.glCallLists(1, GL_UNSIGNED_BYTE, "A");
  gl.glBitmap(1, 1, 0, 0, 1, 0, pixel);
  // Four drawing calls make four batches of one draw each. The list call and the direct bitmap
  // both give pixels, but in separate batches.
  EXPECT_THAT(device.batches, ElementsAre(ElementsAre(WebDraw::kClear), ElementsAre(WebDraw::kLines),
                                          ElementsAre(WebDraw::kPixels), ElementsAre(WebDraw::kPixels)));
  EXPECT_TRUE(state_.batch.draws.empty());
}

TEST_F(GLSubset, WithoutACurrentStateTheCallsDoNothing) {
  // From here the calls have no state to act on. state_ itself is still alive, so the checks at
  // the end can show that none of them reached it.
  webMakeGLStateCurrent(nullptr);
  EXPECT_EQ(gl.glGenLists(1), 0u);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glListBase(9);
  gl.glClear(GL_COLOR_BUFFER_BIT);
  gl.glBegin(GL_LINES);
  gl.glVertex3d(0, 0, 0);
  gl.glEnd();
  gl.glRasterPos2i(1, 1);
  gl.glCallLists(1, GL_UNSIGNED_BYTE, "A");
  gl.gluPerspective(60, 1, 1, 2);
  EXPECT_EQ(webCurrentGLState(), nullptr);
  EXPECT_FALSE(state_.depthTest);
  EXPECT_EQ(state_.listBase, 0u);
  EXPECT_TRUE(state_.batch.draws.empty());
}

}  // namespace
