// Fills the GL table with recorders: every call appends one line such as "glBegin(1)" to the
// shared call log, with reals printed exactly ("%.17g"), so tests compare call sequences as text.
#pragma once

#include <string>
#include <vector>

#include "platform/gl_api.h"

class RecordingGL {
 public:
  RecordingGL();   // saves the table and installs the recorders
  ~RecordingGL();  // puts the saved table back

  const std::vector<std::string>& Calls() const;
  void Clear();
  // Value glGenLists hands out next.
  void SetNextListBase(GLuint base);

 private:
  GLApi saved_;
};
