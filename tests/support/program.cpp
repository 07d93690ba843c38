/*
 * Starts a binary as a child process and, unless the caller supplies a descriptor, gives it a
 * temporary file for its standard error. WaitForExit polls the child and notes in ended_ that it
 * has been reaped, which tells the destructor whether there is still a process to stop. The file
 * is unlinked only in the destructor, so StandardError can be read while the child runs and after
 * it has ended.
 */
#include "tests/support/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/x_server.h"

const char* ProgramPath() { return QUENDREL_BINARY; }

Program::Program(const std::string& display, const std::vector<std::string>& environment,
                 const std::vector<std::string>& launcher, const std::string& binary,
                 const std::vector<int>& closed, int standardError) {
  // A sanitized build still checks memory errors here. Its leaks are checked under valgrind
  // instead: the GL library unloads its driver before exit, and only valgrind can still name it.
  std::vector<std::string> entries{"DISPLAY=" + display, "ASAN_OPTIONS=detect_leaks=0"};
  entries.insert(entries.end(), environment.begin(), environment.end());
  std::vector<std::string> argv = launcher;
  argv.push_back(binary);
  if (standardError >= 0) {
    pid_ = Spawn(argv, entries, standardError, closed);
    return;
  }
  static int serial = 0;
  // The pid keeps test processes running side by side apart, the serial the programs within one
  // process.
  errorFile_ = "/tmp/quendrel-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".err";
  const int errorFile = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = Spawn(argv, entries, errorFile, closed);
  if (errorFile >= 0) close(errorFile);
}

Program::~Program() {
  if (!ended_) Stop(pid_);
  if (!errorFile_.empty()) unlink(errorFile_.c_str());
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The status is checked before the deadline, so even a zero timeout looks once.
  do {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Once waitpid has reaped the child its pid may be reused, so the destructor must not stop
      // it.
      ended_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

std::string Program::StandardError() const {
  if (errorFile_.empty()) return "";
  std::ifstream file(errorFile_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}
