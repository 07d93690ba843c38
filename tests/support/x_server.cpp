/*
 * Runs the processes behind a private X display. The constructor spawns Xvfb, which picks its own
 * display number and writes it into a pipe; that number gives the display its name, and only then
 * can openbox be started on it. A probe window next shows when openbox has begun to frame windows,
 * so that a test does not map its own too early. The destructor stops the window manager before
 * the server it is connected to, then deletes the cookie file.
 */
#include "tests/support/x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

extern char** environ;

namespace {

// Collects bytes up to the line end, so "9", "9", "\n" gives "99". A number cut short by the end
// of the pipe or by the 30 seconds is dropped: the empty result tells the constructor that the
// server did not start.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd readable{fd, POLLIN, 0};
    // Waits at most 100 ms at a time, so the deadline is looked at again even while the server
    // writes nothing.
    if (poll(&readable, 1, 100) <= 0) continue;
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return "";
}

// An authority file with one fresh cookie for any display, in the format Xlib and the
// server read: family, address, display number, scheme and cookie, each counted.
std::string WriteCookieFile() {
  static int serial = 0;
  const std::string path = "/tmp/quendrel-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".auth";
  std::random_device random;
  std::string cookie;
  for (int i = 0; i < 16; ++i) cookie += static_cast<char>(random() & 0xFF);
  // The length goes first as two bytes, high byte first: the 18 characters of the scheme's name
  // are preceded by 0x00 0x12, the 16 cookie bytes by 0x00 0x10.
  auto counted = [](const std::string& field) {
    return std::string{static_cast<char>(field.size() >> 8), static_cast<char>(field.size() & 0xFF)} + field;
  };
  const std::string anyDisplay = "\xFF\xFF";  // FamilyWild
  std::ofstream(path, std::ios::binary) << anyDisplay << counted("") << counted("") << counted("MIT-MAGIC-COOKIE-1")
                                        << counted(cookie);
  return path;
}

Window ParentOf(Display* display, Window window) {
  Window root, parent = None, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, window, &root, &parent, &children, &count);
  if (children) XFree(children);
  return parent;
}

// Ready once it frames a new window. Openbox claims the screen before its event loop runs,
// and a window mapped in between may never be framed: then a fresh one is tried.
bool WindowManagerFramesAWindow(const std::string& name, std::chrono::steady_clock::time_point deadline) {
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return false;
  bool framed = false;
  while (!framed && std::chrono::steady_clock::now() < deadline) {
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display, probe);
    XSync(display, False);
    const auto retry = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Each probe gets one second, or less when the overall deadline comes sooner.
    while (!framed && std::chrono::steady_clock::now() < std::min(retry, deadline)) {
      // A window manager frames a window by making it the child of a window of its own, so the
      // parent is then no longer the root.
      framed = ParentOf(display, probe) != DefaultRootWindow(display);
      if (!framed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return framed;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int standardError, const std::vector<int>& closed) {
  // Taken before the fork for the child to compare with. If the parent dies before prctl has taken
  // effect, no death signal will come; the child then has another parent and ends itself.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  // putenv keeps the pointer, not a copy. The strings belong to the child's own image of the
  // caller's vector, which stays in place until exec.
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  const int quiet = open("/dev/null", O_RDWR);
  dup2(quiet, STDIN_FILENO);
  dup2(quiet, STDOUT_FILENO);
  dup2(standardError >= 0 ? standardError : quiet, STDERR_FILENO);
  // Closing comes after the redirections, so a descriptor named here ends up closed even though
  // dup2 has just filled it.
  for (int descriptor : closed) close(descriptor);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when exec fails. _exit leaves out the exit handlers and buffered output that the
  // child inherited from the test process.
  _exit(127);
}

void Stop(pid_t pid) {
  // A process that was never started has -1 here, and kill would take -1 as every process it may
  // signal, and 0 as the caller's own group.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // 50 rounds of 20 ms give the process about a second to end by itself.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

XServer::XServer(const XServerOptions& options) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                std::to_string(options.width) + "x" + std::to_string(options.height) + "x" +
                                    std::to_string(options.depth),
                                "-nolisten", "tcp",
                                // Without it the server resets whenever its last client leaves,
                                // killing a client that is just connecting.
                                "-noreset"};
  argv.insert(argv.end(), options.serverArguments.begin(), options.serverArguments.end());
  if (options.cookie) {
    cookieFile_ = WriteCookieFile();
    argv.insert(argv.end(), {"-auth", cookieFile_});
  }
  server_ = Spawn(argv, {});
  // The server holds its own copy of the write end. With this one closed, a server that dies early
  // brings the read to an end at once, rather than after 30 seconds.
  close(pipeFds[1]);
  const std::string number = ReadDisplayNumber(pipeFds[0]);
  close(pipeFds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  if (!options.windowManager) return;

  windowManager_ = Spawn({"openbox"}, {"DISPLAY=" + name_});
  WindowManagerFramesAWindow(name_, std::chrono::steady_clock::now() + std::chrono::seconds(30));
}

XServer::~XServer() {
  Stop(windowManager_);
  Stop(server_);
  if (!cookieFile_.empty()) unlink(cookieFile_.c_str());
}
