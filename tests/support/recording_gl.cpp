#include "tests/support/recording_gl.h"

#include <cstdio>

#include "tests/support/call_log.h"

namespace {

GLuint nextListBase = 1;
std::vector<RecordedBitmap> bitmaps;
GLint unpackAlignment = 4;
struct ClientAttribEntry {
  GLbitfield mask;
  GLint unpackAlignment;
};
std::vector<ClientAttribEntry> clientAttribStack;

std::string Real(double value) { return ShortestReal(value); }

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

void Record(std::string call) { LogCall(std::move(call)); }

RecordedBitmap Unpack(GLsizei width, GLsizei height, const GLubyte* bitmap) {
  const size_t rowBytes = (size_t(width) + 7) / 8;
  const size_t stride = (rowBytes + unpackAlignment - 1) / unpackAlignment * unpackAlignment;
  RecordedBitmap image{width, height, {}, bitmap != nullptr};
  for (GLsizei row = 0; row < height; ++row) {
    std::string bits;
    for (GLsizei x = 0; x < width; ++x) bits += (bitmap[row * stride + x / 8] & (0x80 >> (x % 8))) ? '#' : '.';
    image.rows.push_back(bits);
  }
  return image;
}

}  // namespace

RecordingGL::RecordingGL() : saved_(gl), savedGlx_(glx) {
  CallLog().clear();
  bitmaps.clear();
  nextListBase = 1;
  unpackAlignment = 4;
  clientAttribStack.clear();
  gl = GLApi{};
  glx = GLXApi{};
  glx.glXSwapBuffers = [](Display*, GLXDrawable) { Record("glXSwapBuffers"); };
  gl.gluPerspective = [](GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    Record("gluPerspective(" + Real(fovy) + "," + Real(aspect) + "," + Real(zNear) + "," + Real(zFar) + ")");
  };
  gl.glEnable = [](GLenum cap) { Record("glEnable(" + Hex(cap) + ")"); };
  gl.glDisable = [](GLenum cap) { Record("glDisable(" + Hex(cap) + ")"); };
  gl.glDepthFunc = [](GLenum func) { Record("glDepthFunc(" + Hex(func) + ")"); };
  gl.glClearColor = [](GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    Record("glClearColor(" + Real(r) + "," + Real(g) + "," + Real(b) + "," + Real(a) + ")");
  };
  gl.glClear = [](GLbitfield mask) { Record("glClear(" + Hex(mask) + ")"); };
  gl.glViewport = [](GLint x, GLint y, GLsizei w, GLsizei h) {
    Record("glViewport(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h) + ")");
  };
  gl.glMatrixMode = [](GLenum mode) { Record("glMatrixMode(" + Hex(mode) + ")"); };
  gl.glLoadIdentity = [] { Record("glLoadIdentity"); };
  gl.glTranslatef = [](GLfloat x, GLfloat y, GLfloat z) {
    Record("glTranslatef(" + Real(x) + "," + Real(y) + "," + Real(z) + ")");
  };
  gl.glRotatef = [](GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    Record("glRotatef(" + Real(angle) + "," + Real(x) + "," + Real(y) + "," + Real(z) + ")");
  };
  gl.glOrtho = [](GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    Record("glOrtho(" + Real(l) + "," + Real(r) + "," + Real(b) + "," + Real(t) + "," + Real(n) + "," + Real(f) + ")");
  };
  gl.glBegin = [](GLenum mode) { Record("glBegin(" + std::to_string(mode) + ")"); };
  gl.glEnd = [] { Record("glEnd"); };
  gl.glVertex3d = [](GLdouble x, GLdouble y, GLdouble z) {
    Record("glVertex3d(" + Real(x) + "," + Real(y) + "," + Real(z) + ")");
  };
  gl.glRasterPos2i = [](GLint x, GLint y) {
    Record("glRasterPos2i(" + std::to_string(x) + "," + std::to_string(y) + ")");
  };
  gl.glPushAttrib = [](GLbitfield mask) { Record("glPushAttrib(" + Hex(mask) + ")"); };
  gl.glPopAttrib = [] { Record("glPopAttrib"); };
  gl.glPushClientAttrib = [](GLbitfield mask) {
    Record("glPushClientAttrib(" + Hex(mask) + ")");
    clientAttribStack.push_back({mask, unpackAlignment});
  };
  gl.glPopClientAttrib = [] {
    Record("glPopClientAttrib");
    if (clientAttribStack.empty()) return;
    if (clientAttribStack.back().mask & GL_CLIENT_PIXEL_STORE_BIT)
      unpackAlignment = clientAttribStack.back().unpackAlignment;
    clientAttribStack.pop_back();
  };
  gl.glPixelStorei = [](GLenum name, GLint value) {
    Record("glPixelStorei(" + Hex(name) + "," + std::to_string(value) + ")");
    if (name == GL_UNPACK_ALIGNMENT) unpackAlignment = value;
  };
  gl.glGenLists = [](GLsizei range) {
    Record("glGenLists(" + std::to_string(range) + ")");
    const GLuint base = nextListBase;
    nextListBase += static_cast<GLuint>(range);
    return base;
  };
  gl.glNewList = [](GLuint list, GLenum mode) {
    Record("glNewList(" + std::to_string(list) + "," + Hex(mode) + ")");
  };
  gl.glEndList = [] { Record("glEndList"); };
  gl.glListBase = [](GLuint base) { Record("glListBase(" + std::to_string(base) + ")"); };
  gl.glCallLists = [](GLsizei count, GLenum type, const void* lists) {
    std::string call = "glCallLists(" + std::to_string(count) + "," + Hex(type);
    const auto* bytes = static_cast<const GLubyte*>(lists);
    for (GLsizei i = 0; i < count; ++i) call.append(",").append(std::to_string(bytes[i]));
    Record(call + ")");
  };
  gl.glBitmap = [](GLsizei w, GLsizei h, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                   const GLubyte* bitmap) {
    Record("glBitmap(" + std::to_string(w) + "," + std::to_string(h) + "," + Real(xorig) + "," + Real(yorig) +
           "," + Real(xmove) + "," + Real(ymove) + ")");
    bitmaps.push_back(Unpack(w, h, bitmap));
  };
}

RecordingGL::~RecordingGL() {
  gl = saved_;
  glx = savedGlx_;
}

const std::vector<std::string>& RecordingGL::Calls() const { return CallLog(); }

const std::vector<RecordedBitmap>& RecordingGL::Bitmaps() const { return bitmaps; }

void RecordingGL::Clear() {
  CallLog().clear();
  bitmaps.clear();
}

void RecordingGL::SetNextListBase(GLuint base) { nextListBase = base; }
