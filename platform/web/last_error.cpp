#include "platform/web/last_error.h"

#include <utility>

#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "platform/system_api.h"

void webSetError(uint32_t code, std::string text) {
  platformState.web.lastErrorCode = code;
  platformState.web.lastErrorText = std::move(text);
}

DWORD GetLastError() { return platformState.web.lastErrorCode; }

void SetLastError(DWORD code) { webSetError(code, ""); }

// A record without a code says nothing about the call that failed.
void RaiseLastOSError() {
  const WebState& web = platformState.web;
  RaiseOSError(web.lastErrorCode, web.lastErrorCode != 0 ? web.lastErrorText : "");
}
