// Fills the GL table with recorders: every call appends one line such as "glBegin(1)" to the
// shared call log, reals in their shortest exact form, so tests compare call sequences as text.
// The WGL entries stay empty: a test gives them the fakes or the backend's own it needs.
#pragma once

#include <string>
#include <vector>

#include "platform/gl_api.h"

// A glBitmap image as GL unpacks it under the GL_UNPACK_ALIGNMENT in force (kept across
// glPushClientAttrib/glPopClientAttrib): one string per row, bottom row first, '#' for a set
// bit and '.' for a clear one.
struct RecordedBitmap {
  GLsizei width, height;
  std::vector<std::string> rows;
  bool imageGiven;  // false for a null pointer: Mesa leaves such a call out of a list, advance and all
  GLfloat xOrigin, yOrigin, xMove, yMove;
};

// The recorder of a GL or GLU entry point by its name, as a library gives the function: a
// test hands it to the null backend's libraries (nullSetModuleSymbols). Null for any other.
void* RecordedEntryPoint(const char* name);

class RecordingGL {
 public:
  RecordingGL();   // saves the table and installs the recorders
  ~RecordingGL();  // puts the saved table back

  const std::vector<std::string>& Calls() const;
  // The images of the glBitmap calls in Calls(), in the same order.
  const std::vector<RecordedBitmap>& Bitmaps() const;
  void Clear();
  // Value glGenLists hands out next.
  void SetNextListBase(GLuint base);

 private:
  GLApi saved_;
};
