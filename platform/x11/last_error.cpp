/*
 * Keeps the last error as one code and one text in platformState.x11, each new error replacing
 * both, and hands the pair to RaiseOSError on request.
 */
#include "platform/x11/last_error.h"

#include <utility>

#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "platform/system_api.h"

void x11SetError(uint32_t code, std::string text) {
  platformState.x11.lastErrorCode = code;
  platformState.x11.lastErrorText = std::move(text);
}

const std::string& x11ErrorText() { return platformState.x11.lastErrorText; }

DWORD GetLastError() { return platformState.x11.lastErrorCode; }

// The empty text replaces the old one, which belonged to another code.
void SetLastError(DWORD code) { x11SetError(code, ""); }

// A record without a code says nothing about the call that failed.
void RaiseLastOSError() {
  const X11State& x11 = platformState.x11;
  RaiseOSError(x11.lastErrorCode, x11.lastErrorCode != 0 ? x11.lastErrorText : "");
}
