/*
 * Implements the GL and GLU entries as functions that write their name and arguments to the call
 * log instead of drawing. A RecordingGL copies these functions into the global table gl for its
 * lifetime, while RecordedEntryPoint hands out the same ones by name. Besides the log, the
 * recorders emulate the little GL state that results depend on: the next display list number, the
 * unpack alignment and the client attribute stack. That state and the unpacked bitmaps belong to
 * the process, not to an object, and constructing a RecordingGL resets them.
 */
#include "tests/support/recording_gl.h"

#include <cstdio>
#include <cstring>

#include "platform/entry_points.h"
#include "platform/null/call_log.h"

namespace {

GLuint nextListBase = 1;
std::vector<RecordedBitmap> bitmaps;
// 4 is GL's initial value; it decides how Unpack finds the start of each row.
GLint unpackAlignment = 4;
// One glPushClientAttrib: the mask is kept because the pop restores the alignment only if the push
// covered it.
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

// Turns GL's packed bits into text, the leftmost pixel being the highest bit of its byte. With a
// width or height of 0 the bitmap is not read, so a null pointer is fine for a glyph that only
// advances.
RecordedBitmap Unpack(GLsizei width, GLsizei height, const GLubyte* bitmap) {
  const size_t rowBytes = (size_t(width) + 7) / 8;
  // Rounds the row up to the alignment: 10 pixels need 2 bytes, so rows start 4 bytes apart under
  // alignment 4 and 2 bytes apart under alignment 1.
  const size_t stride = (rowBytes + unpackAlignment - 1) / unpackAlignment * unpackAlignment;
  RecordedBitmap image{width, height, {}, bitmap != nullptr, 0, 0, 0, 0};
  for (GLsizei row = 0; row < height; ++row) {
    std::string bits;
    for (GLsizei x = 0; x < width; ++x) bits += (bitmap[row * stride + x / 8] & (0x80 >> (x % 8))) ? '#' : '.';
    image.rows.push_back(bits);
  }
  return image;
}

// The lambdas capture nothing, so they convert to plain function pointers; whatever they remember
// between calls has to live in the variables above.
GLApi Recorders() {
  GLApi table{};
  table.gluPerspective = [](GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    LogCall("gluPerspective", {Real(fovy), Real(aspect), Real(zNear), Real(zFar)});
  };
  table.glEnable = [](GLenum cap) { LogCall("glEnable", {Hex(cap)}); };
  table.glDisable = [](GLenum cap) { LogCall("glDisable", {Hex(cap)}); };
  table.glDepthFunc = [](GLenum func) { LogCall("glDepthFunc", {Hex(func)}); };
  table.glClearColor = [](GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    LogCall("glClearColor", {Real(r), Real(g), Real(b), Real(a)});
  };
  table.glClear = [](GLbitfield mask) { LogCall("glClear", {Hex(mask)}); };
  table.glViewport = [](GLint x, GLint y, GLsizei w, GLsizei h) {
    LogCall("glViewport", {std::to_string(x), std::to_string(y), std::to_string(w), std::to_string(h)});
  };
  table.glMatrixMode = [](GLenum mode) { LogCall("glMatrixMode", {Hex(mode)}); };
  table.glLoadIdentity = [] { LogCall("glLoadIdentity"); };
  table.glTranslatef = [](GLfloat x, GLfloat y, GLfloat z) { LogCall("glTranslatef", {Real(x), Real(y), Real(z)}); };
  table.glRotatef = [](GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    LogCall("glRotatef", {Real(angle), Real(x), Real(y), Real(z)});
  };
  table.glOrtho = [](GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    LogCall("glOrtho", {Real(l), Real(r), Real(b), Real(t), Real(n), Real(f)});
  };
  // The mode is written in decimal, unlike the other enums, which are in hexadecimal: GL_TRIANGLES
  // gives "glBegin(4)".
  table.glBegin = [](GLenum mode) { LogCall("glBegin", {std::to_string(mode)}); };
  table.glEnd = [] { LogCall("glEnd"); };
  table.glVertex3d = [](GLdouble x, GLdouble y, GLdouble z) { LogCall("glVertex3d", {Real(x), Real(y), Real(z)}); };
  table.glRasterPos2i = [](GLint x, GLint y) { LogCall("glRasterPos2i", {std::to_string(x), std::to_string(y)}); };
  table.glPushAttrib = [](GLbitfield mask) { LogCall("glPushAttrib", {Hex(mask)}); };
  table.glPopAttrib = [] { LogCall("glPopAttrib"); };
  table.glPushClientAttrib = [](GLbitfield mask) {
    LogCall("glPushClientAttrib", {Hex(mask)});
    clientAttribStack.push_back({mask, unpackAlignment});
  };
  table.glPopClientAttrib = [] {
    LogCall("glPopClientAttrib");
    // A pop without a push is logged but changes nothing.
    if (clientAttribStack.empty()) return;
    if (clientAttribStack.back().mask & GL_CLIENT_PIXEL_STORE_BIT)
      unpackAlignment = clientAttribStack.back().unpackAlignment;
    clientAttribStack.pop_back();
  };
  table.glPixelStorei = [](GLenum name, GLint value) {
    LogCall("glPixelStorei", {Hex(name), std::to_string(value)});
    if (name == GL_UNPACK_ALIGNMENT) unpackAlignment = value;
  };
  table.glGenLists = [](GLsizei range) {
    LogCall("glGenLists", {std::to_string(range)});
    // Ranges follow one another without gaps: from base 1, a request for 256 lists returns 1 and
    // the next request returns 257.
    const GLuint base = nextListBase;
    nextListBase += static_cast<GLuint>(range);
    return base;
  };
  table.glNewList = [](GLuint list, GLenum mode) { LogCall("glNewList", {std::to_string(list), Hex(mode)}); };
  table.glEndList = [] { LogCall("glEndList"); };
  table.glListBase = [](GLuint base) { LogCall("glListBase", {std::to_string(base)}); };
  table.glCallLists = [](GLsizei count, GLenum type, const void* lists) {
    std::vector<std::string> arguments{std::to_string(count), Hex(type)};
    const auto* bytes = static_cast<const GLubyte*>(lists);
    // Each list number becomes an argument of its own after the count and type, so a drawn string
    // shows in the log as its character codes.
    for (GLsizei i = 0; i < count; ++i) arguments.push_back(std::to_string(bytes[i]));
    LogCall("glCallLists", std::move(arguments));
  };
  table.glBitmap = [](GLsizei w, GLsizei h, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                   const GLubyte* bitmap) {
    LogCall("glBitmap",
            {std::to_string(w), std::to_string(h), Real(xorig), Real(yorig), Real(xmove), Real(ymove)});
    // The image is unpacked during the call, under the alignment in force now, so the caller may
    // change the alignment or release the bytes afterwards.
    RecordedBitmap image = Unpack(w, h, bitmap);
    image.xOrigin = xorig;
    image.yOrigin = yorig;
    image.xMove = xmove;
    image.yMove = ymove;
    bitmaps.push_back(std::move(image));
  };
  return table;
}

// kRecorders refers to the slots of this table, so a function found by name and one called through
// gl write to the same log.
GLApi recorders = Recorders();

// Every GL and GLU entry by name, as a library would give it.
const EntryPoint kRecorders[] = {
    ENTRY_POINT(recorders, gluPerspective),    ENTRY_POINT(recorders, glEnable),
    ENTRY_POINT(recorders, glDisable),         ENTRY_POINT(recorders, glDepthFunc),
    ENTRY_POINT(recorders, glClearColor),      ENTRY_POINT(recorders, glClear),
    ENTRY_POINT(recorders, glViewport),        ENTRY_POINT(recorders, glMatrixMode),
    ENTRY_POINT(recorders, glLoadIdentity),    ENTRY_POINT(recorders, glTranslatef),
    ENTRY_POINT(recorders, glRotatef),         ENTRY_POINT(recorders, glOrtho),
    ENTRY_POINT(recorders, glBegin),           ENTRY_POINT(recorders, glEnd),
    ENTRY_POINT(recorders, glVertex3d),        ENTRY_POINT(recorders, glRasterPos2i),
    ENTRY_POINT(recorders, glPushAttrib),      ENTRY_POINT(recorders, glPopAttrib),
    ENTRY_POINT(recorders, glPushClientAttrib), ENTRY_POINT(recorders, glPopClientAttrib),
    ENTRY_POINT(recorders, glPixelStorei),     ENTRY_POINT(recorders, glGenLists),
    ENTRY_POINT(recorders, glNewList),         ENTRY_POINT(recorders, glEndList),
    ENTRY_POINT(recorders, glListBase),        ENTRY_POINT(recorders, glCallLists),
    ENTRY_POINT(recorders, glBitmap),
};

}  // namespace

// The name must match exactly, case included. It works without a RecordingGL alive, and the
// functions it returns still change the shared state.
void* RecordedEntryPoint(const char* name) {
  for (const EntryPoint& entry : kRecorders)
    if (std::strcmp(entry.name, name) == 0) return *entry.slot;
  return nullptr;
}

// saved_ takes its copy of gl before the body overwrites the table. Because the state is shared,
// constructing a second recorder while one is alive also empties the log of the first.
RecordingGL::RecordingGL() : saved_(gl) {
  ClearCallLog();
  bitmaps.clear();
  nextListBase = 1;
  unpackAlignment = 4;
  clientAttribStack.clear();
  gl = recorders;
}

// Only the table is put back; the log and the bitmaps stay until the next clearing.
RecordingGL::~RecordingGL() {
  gl = saved_;
}

const std::vector<std::string>& RecordingGL::Calls() const { return CallLog(); }

// The reference is to the shared vector, so later glBitmap calls extend it and Clear empties it;
// copy what has to outlast them.
const std::vector<RecordedBitmap>& RecordingGL::Bitmaps() const { return bitmaps; }

// The log and the bitmaps are emptied together to keep the images in step with the logged glBitmap
// calls. List numbering, alignment and attribute stack carry on, so a test can drop the set-up
// calls and record what follows.
void RecordingGL::Clear() {
  ClearCallLog();
  bitmaps.clear();
}

// The constructor resets the base to 1, so this takes effect only when called after it.
void RecordingGL::SetNextListBase(GLuint base) { nextListBase = base; }
