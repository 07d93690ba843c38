// The window framework, the GL loader and the font stand-in, recording only: enough to run
// the main window's handlers and frame pass without a display.
#pragma once

#include <cstdint>

namespace fake_shell {

void Reset();
void SetClientSize(int32_t width, int32_t height);
// Makes CreateGLContext raise the operating-system error.
void FailContextCreation(bool fail);

}  // namespace fake_shell
