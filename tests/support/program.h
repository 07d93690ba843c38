// The real demo binary, run on a test's X server.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Path of the demo binary under test.
const char* ProgramPath();

class Program {
 public:
  // Starts the binary (the one under test unless another is named) with DISPLAY set to display
  // and the extra environment entries, behind the launcher's command line when one is given
  // (valgrind, say), and without the standard descriptors in closed. Its standard error goes
  // to a file of its own, or to the descriptor standardError when one is given.
  Program(const std::string& display, const std::vector<std::string>& environment = {},
          const std::vector<std::string>& launcher = {}, const std::string& binary = ProgramPath(),
          const std::vector<int>& closed = {}, int standardError = -1);
  ~Program();  // stops it if it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit code once it has ended within the timeout (128 + N for signal N).
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  // What it wrote to its own standard error file; empty when it was given a descriptor.
  std::string StandardError() const;

 private:
  pid_t pid_ = -1;
  std::string errorFile_;
  bool ended_ = false;
};
