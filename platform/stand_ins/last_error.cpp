// The one record of the last error for the backends that stand in for Windows.
#include <utility>

#include "platform/os_error.h"
#include "platform/stand_ins/stand_in_state.h"
#include "platform/stand_ins/stand_ins.h"

void standInSetError(uint32_t code, std::string text) {
  standIns.lastErrorCode = code;
  standIns.lastErrorText = std::move(text);
}

uint32_t standInErrorCode() { return standIns.lastErrorCode; }
const std::string& standInErrorText() { return standIns.lastErrorText; }

void standInRaiseContextFailure(const std::string& where, const std::string& cause) {
  std::string text = "No OpenGL context could be made" + where + ": " + cause + ".";
  if (standIns.lastErrorCode != 0 && !standIns.lastErrorText.empty()) text.append("\n").append(standIns.lastErrorText);
  RaiseOSError(standIns.lastErrorCode, text);
}

DWORD GetLastError() { return standIns.lastErrorCode; }

// The program sets 0 before a call whose failure it reports, so a failure that records nothing
// reads as code 0, not as an older one.
void SetLastError(DWORD code) { standInSetError(code, ""); }

// A record without a code says nothing about the call that failed.
void RaiseLastOSError() {
  RaiseOSError(standIns.lastErrorCode, standIns.lastErrorCode != 0 ? standIns.lastErrorText : "");
}
