// The browser backend's reset for tests. Its start and stop come with the window framework.
#include "platform/platform_state.h"
#include "platform/web/fonts.h"
#include "platform/web/gl_state.h"

void platformReset() {
  webMakeGLStateCurrent(nullptr);
  for (LogicalFont* font : platformState.web.fonts) delete font;
  platformState = PlatformState{};
}
