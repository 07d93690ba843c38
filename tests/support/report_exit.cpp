// Runs a Windows program, waits for it, and writes the exit code Windows gives its parent to a
// file, as a decimal number; then ends with that code. The tests under Wine start their Windows
// programs through it: Wine kills a process whose Unix side is still exiting a moment after
// its Windows side has ended, so on a busy machine Linux sees 137 whatever the program returned.
//
//   report_exit <code file> <program> [<argument>...]
#include <cstdio>
#include <string>

#include "platform/system_api.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <code file> <program> [<argument>...]\n", argv[0]);
    return 2;
  }
  std::string commandLine;
  for (int i = 2; i < argc; ++i) commandLine += std::string(i > 2 ? " " : "") + "\"" + argv[i] + "\"";
  // The program writes to the same standard streams.
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "report_exit: %s did not start: system error %lu\n", argv[2], GetLastError());
    return 2;
  }
  DWORD code = 0;
  const bool ended = WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  bool written = false;
  if (FILE* file = ended ? std::fopen(argv[1], "w") : nullptr) {
    written = std::fprintf(file, "%lu\n", code) > 0;
    written = std::fclose(file) == 0 && written;
  }
  if (!written) {
    std::fprintf(stderr, "report_exit: no exit code of %s written to %s\n", argv[2], argv[1]);
    return 2;
  }
  return static_cast<int>(code);
}
