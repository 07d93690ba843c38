#include "platform/platform_state.h"

#include "platform/device_context.h"
#include "platform/font_bitmaps.h"
#include "platform/x_errors.h"

PlatformState platformState;

bool StartPlatform() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  platformState.display = display;
  InstallXErrorHandler();
  platformState.atoms = InternAtoms(display);
  return true;
}

void StopPlatform() {
  if (platformState.display != nullptr) XCloseDisplay(platformState.display);
  platformState.display = nullptr;
  platformState.atoms = {};
  platformState.currentContextDisplay = nullptr;
}

void ResetPlatform() {
  StopPlatform();
  for (DeviceContext* dc : platformState.deviceContexts) delete dc;
  for (LogicalFont* font : platformState.fonts) delete font;
  platformState = PlatformState{};
}
