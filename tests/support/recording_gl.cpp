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

RecordedBitmap Unpack(GLsizei width, GLsizei height, const GLubyte* bitmap) {
  const size_t rowBytes = (size_t(width) + 7) / 8;
  const size_t stride = (rowBytes + unpackAlignment - 1) / unpackAlignment * unpackAlignment;
  RecordedBitmap image{width, height, {}, bitmap != nullptr, 0, 0, 0, 0};
  for (GLsizei row = 0; row < height; ++row) {
    std::string bits;
    for (GLsizei x = 0; x < width; ++x) bits += (bitmap[row * stride + x / 8] & (0x80 >> (x % 8))) ? '#' : '.';
    image.rows.push_back(bits);
  }
  return image;
}

}  // namespace

RecordingGL::RecordingGL() : saved_(gl) {
  ClearCallLog();
  bitmaps.clear();
  nextListBase = 1;
  unpackAlignment = 4;
  clientAttribStack.clear();
  gl = GLApi{};
  gl.gluPerspective = [](GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    LogCall("gluPerspective", {Real(fovy), Real(aspect), Real(zNear), Real(zFar)});
  };
  gl.glEnable = [](GLenum cap) { LogCall("glEnable", {Hex(cap)}); };
  gl.glDisable = [](GLenum cap) { LogCall("glDisable", {Hex(cap)}); };
  gl.glDepthFunc = [](GLenum func) { LogCall("glDepthFunc", {Hex(func)}); };
  gl.glClearColor = [](GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    LogCall("glClearColor", {Real(r), Real(g), Real(b), Real(a)});
  };
  gl.glClear = [](GLbitfield mask) { LogCall("glClear", {Hex(mask)}); };
  gl.glViewport = [](GLint x, GLint y, GLsizei w, GLsizei h) {
    LogCall("glViewport", {std::to_string(x), std::to_string(y), std::to_string(w), std::to_string(h)});
  };
  gl.glMatrixMode = [](GLenum mode) { LogCall("glMatrixMode", {Hex(mode)}); };
  gl.glLoadIdentity = [] { LogCall("glLoadIdentity"); };
  gl.glTranslatef = [](GLfloat x, GLfloat y, GLfloat z) { LogCall("glTranslatef", {Real(x), Real(y), Real(z)}); };
  gl.glRotatef = [](GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    LogCall("glRotatef", {Real(angle), Real(x), Real(y), Real(z)});
  };
  gl.glOrtho = [](GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    LogCall("glOrtho", {Real(l), Real(r), Real(b), Real(t), Real(n), Real(f)});
  };
  gl.glBegin = [](GLenum mode) { LogCall("glBegin", {std::to_string(mode)}); };
  gl.glEnd = [] { LogCall("glEnd"); };
  gl.glVertex3d = [](GLdouble x, GLdouble y, GLdouble z) { LogCall("glVertex3d", {Real(x), Real(y), Real(z)}); };
  gl.glRasterPos2i = [](GLint x, GLint y) { LogCall("glRasterPos2i", {std::to_string(x), std::to_string(y)}); };
  gl.glPushAttrib = [](GLbitfield mask) { LogCall("glPushAttrib", {Hex(mask)}); };
  gl.glPopAttrib = [] { LogCall("glPopAttrib"); };
  gl.glPushClientAttrib = [](GLbitfield mask) {
    LogCall("glPushClientAttrib", {Hex(mask)});
    clientAttribStack.push_back({mask, unpackAlignment});
  };
  gl.glPopClientAttrib = [] {
    LogCall("glPopClientAttrib");
    if (clientAttribStack.empty()) return;
    if (clientAttribStack.back().mask & GL_CLIENT_PIXEL_STORE_BIT)
      unpackAlignment = clientAttribStack.back().unpackAlignment;
    clientAttribStack.pop_back();
  };
  gl.glPixelStorei = [](GLenum name, GLint value) {
    LogCall("glPixelStorei", {Hex(name), std::to_string(value)});
    if (name == GL_UNPACK_ALIGNMENT) unpackAlignment = value;
  };
  gl.glGenLists = [](GLsizei range) {
    LogCall("glGenLists", {std::to_string(range)});
    const GLuint base = nextListBase;
    nextListBase += static_cast<GLuint>(range);
    return base;
  };
  gl.glNewList = [](GLuint list, GLenum mode) { LogCall("glNewList", {std::to_string(list), Hex(mode)}); };
  gl.glEndList = [] { LogCall("glEndList"); };
  gl.glListBase = [](GLuint base) { LogCall("glListBase", {std::to_string(base)}); };
  gl.glCallLists = [](GLsizei count, GLenum type, const void* lists) {
    std::vector<std::string> arguments{std::to_string(count), Hex(type)};
    const auto* bytes = static_cast<const GLubyte*>(lists);
    for (GLsizei i = 0; i < count; ++i) arguments.push_back(std::to_string(bytes[i]));
    LogCall("glCallLists", std::move(arguments));
  };
  gl.glBitmap = [](GLsizei w, GLsizei h, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                   const GLubyte* bitmap) {
    LogCall("glBitmap",
            {std::to_string(w), std::to_string(h), Real(xorig), Real(yorig), Real(xmove), Real(ymove)});
    RecordedBitmap image = Unpack(w, h, bitmap);
    image.xOrigin = xorig;
    image.yOrigin = yorig;
    image.xMove = xmove;
    image.yMove = ymove;
    bitmaps.push_back(std::move(image));
  };
}

RecordingGL::~RecordingGL() {
  gl = saved_;
}

const std::vector<std::string>& RecordingGL::Calls() const { return CallLog(); }

const std::vector<RecordedBitmap>& RecordingGL::Bitmaps() const { return bitmaps; }

void RecordingGL::Clear() {
  ClearCallLog();
  bitmaps.clear();
}

void RecordingGL::SetNextListBase(GLuint base) { nextListBase = base; }
