// A private X server for one test: Xvfb on a display number it picks itself, with Mesa's
// software renderer, and optionally the openbox window manager. Both stop with the object,
// and with the test process if it dies.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct XServerOptions {
  bool windowManager = true;
  int depth = 24;
  std::vector<std::string> serverArguments{};  // extra Xvfb arguments, e.g. "-extension", "GLX"
  // Only clients that present the server's cookie get in; without a window manager only.
  bool cookie = false;
  int width = 1280, height = 1024;  // the screen's, in pixels
};

class XServer {
 public:
  explicit XServer(const XServerOptions& options = {});
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N"; empty when the server did not start.
  const std::string& Name() const { return name_; }
  // The authority file holding the cookie, for XAUTHORITY; empty without one.
  const std::string& CookieFile() const { return cookieFile_; }

 private:
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string name_;
  std::string cookieFile_;
};

// Starts a process with extra environment entries ("NAME=value"); its standard error goes to
// the descriptor standardError when one is given (the caller's stays open), to /dev/null
// otherwise. The standard descriptors in closed (0, 1, 2) it starts without. The child dies
// with the test process.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int standardError = -1, const std::vector<int>& closed = {});
// Ends a process: SIGTERM, then SIGKILL if it lingers, and reaps it.
void Stop(pid_t pid);
