// A page of a folder, served on 127.0.0.1 only and open in Debian's chromium, headless, with
// WebGL on SwiftShader (or in Firefox, with a window on a display the test gives): the browser
// build's tests look at it as the X11 tests look at a window. tests/web/page_driver.mjs drives
// the browser with puppeteer-core; this starts it and talks to it. Everything it started ends
// with the object, by process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/x_tools.h"

using NamedValues = std::vector<std::pair<std::string, std::string>>;

struct PageOptions {
  std::string browser = "chromium";      // or "firefox", which needs DISPLAY in environment
  std::string lang;                      // the browser's language (--lang), e.g. "de-DE"
  std::vector<std::string> arguments;    // more switches, e.g. "--disable-webgl"
  std::vector<std::string> environment;  // "NAME=value" for the browser
  int width = 800, height = 600;         // the viewport, in CSS pixels
  double deviceScaleFactor = 1;
  // How the folder is served: headers sent with every answer, files not found (by their path
  // under the folder), files served with another one's content (asked for, served), and files
  // whose answer promises their whole length but breaks off halfway.
  NamedValues headers;
  std::vector<std::string> missing;
  NamedValues substitutes;
  std::vector<std::string> truncated;
  bool fromDisk = false;    // opened as a file, not served
  bool javaScript = true;   // false: the page's scripts do not run
  int downloadKbps = 0;     // the network throttled to this many kilobits a second; 0: not
};

// What the main thread has done: seconds spent in tasks and the clock's seconds, both counted
// from some moment of the browser's (chromium's DevTools protocol, Performance.getMetrics).
struct ThreadTime {
  double taskSeconds, clockSeconds;
};

class BrowserPage {
 public:
  // Serves root and opens path under it. Error() says why when it could not.
  BrowserPage(const std::string& root, const std::string& path, const PageOptions& options = {});
  ~BrowserPage();
  BrowserPage(const BrowserPage&) = delete;
  BrowserPage& operator=(const BrowserPage&) = delete;

  // Empty while all is well; otherwise the first failure.
  const std::string& Error() const { return error_; }

  // The value of a JavaScript expression evaluated in the page, as JSON; nothing on failure.
  std::optional<std::string> Evaluate(const std::string& expression);
  // The same for an expression whose value is a string.
  std::optional<std::string> EvaluateString(const std::string& expression);
  // Asks until the expression is true in the page or the limit has passed; false then.
  bool PollUntil(const std::string& expression, std::chrono::milliseconds limit);
  // The element as the compositor shows it; empty on failure.
  Image Screenshot(const std::string& selector);
  // The console's errors, the page's uncaught exceptions, its failed requests and the answers
  // of 400 and above so far.
  std::vector<std::string> Errors();
  // Everything the console said so far, each as "type: text".
  std::vector<std::string> Messages();
  // Presses and releases a key (a DOM key name: "Escape"), with the modifiers named before it
  // held ("Control+[").
  bool Press(const std::string& key);
  // A new viewport size and device pixel ratio, as a zoom or a move to another screen gives.
  bool SetViewport(int width, int height, double deviceScaleFactor);
  // Chromium only: the main thread's time so far; nothing on failure.
  std::optional<ThreadTime> MainThreadTime();
  // Chromium only: the accessibility tree's nodes that are not ignored, each as
  // "role|name|live" (live: the politeness of the live region it is in, or empty).
  std::vector<std::string> AccessibilityNodes();

 private:
  std::optional<std::string> Request(const std::string& json, std::chrono::milliseconds limit);
  std::vector<std::string> Strings(const std::string& op);

  pid_t driver_ = -1;
  pid_t browser_ = -1;  // its processes are a group of their own
  int toDriver_ = -1, fromDriver_ = -1;
  std::string pending_;  // what was read past the last line
  std::string error_;
};

// The text as a JSON string literal, which is a JavaScript one too.
std::string JsonText(const std::string& text);
// The text of a JSON string literal, from its opening quote; nothing when it is not one.
std::optional<std::string> JsonString(const std::string& json);
// A JSON array of strings; nothing when it is not one.
std::optional<std::vector<std::string>> JsonStrings(const std::string& json);
