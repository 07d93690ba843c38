/*
 * Runs a Node driver as a child process and talks to it over two pipes, one line out and one line
 * back for each request. The constructor sends the whole configuration as a command-line argument
 * and waits for the driver's first line; after that the public calls build a JSON request and hand
 * it to Request, which does all the reading and writing. The first failure stays in error_ and
 * stops later requests. The JSON helpers cover what the two sides exchange: strings, and arrays
 * and objects of strings.
 */
#include "tests/support/browser_page.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/png_image.h"

std::string JsonText(const std::string& text) {
  std::string json = "\"";
  // Unsigned, so that the bytes of a UTF-8 character count as 0x80 and above and are copied
  // unchanged, not taken for control characters.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += char(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
    } else {
      json += char(c);
    }
  }
  return json + "\"";
}

namespace {

// Launching the browser takes about 2 s, and much longer on a busy machine.
constexpr std::chrono::seconds kStartLimit{120};
constexpr std::chrono::seconds kRequestLimit{120};

std::string JsonArray(const std::vector<std::string>& items) {
  std::string json = "[";
  for (const std::string& item : items) {
    // Longer than the bracket means an item came before; even an empty string has added its two
    // quotes.
    if (json.size() > 1) json += ',';
    json += JsonText(item);
  }
  return json + "]";
}

std::string JsonObject(const NamedValues& values) {
  std::string json = "{";
  for (const auto& [name, value] : values) {
    if (json.size() > 1) json += ',';
    json += JsonText(name) + ":" + JsonText(value);
  }
  return json + "}";
}

// Each further byte carries six bits under the mark 0x80, and the first byte's mark tells the
// length: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& text, unsigned code) {
  if (code < 0x80) {
    text += char(code);
  } else if (code < 0x800) {
    text += char(0xC0 | code >> 6);
    text += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += char(0xE0 | code >> 12);
    text += char(0x80 | (code >> 6 & 0x3F));
    text += char(0x80 | (code & 0x3F));
  } else {
    text += char(0xF0 | code >> 18);
    text += char(0x80 | (code >> 12 & 0x3F));
    text += char(0x80 | (code >> 6 & 0x3F));
    text += char(0x80 | (code & 0x3F));
  }
}

// Reads a JSON string literal at json[at]; at ends past it.
std::optional<std::string> ReadString(const std::string& json, size_t& at) {
  if (at >= json.size() || json[at] != '"') return std::nullopt;
  std::string text;
  for (++at; at < json.size(); ++at) {
    const char c = json[at];
    if (c == '"') {
      ++at;
      return text;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    // Steps onto the character after the backslash; a quote, backslash or slash there stands for
    // itself and falls to the default case.
    if (++at >= json.size()) return std::nullopt;
    switch (json[at]) {
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      case 'b': text += '\b'; break;
      case 'f': text += '\f'; break;
      case 'u': {
        if (at + 4 >= json.size()) return std::nullopt;
        unsigned code = unsigned(std::stoul(json.substr(at + 1, 4), nullptr, 16));
        // Stops on the last digit, since the loop's own step moves past it.
        at += 4;
        // A character past the first plane comes as two halves.
        if (code >= 0xD800 && code < 0xDC00 && json.compare(at + 1, 2, "\\u") == 0 && at + 6 < json.size()) {
          const unsigned low = unsigned(std::stoul(json.substr(at + 3, 4), nullptr, 16));
          // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          at += 6;
        }
        AppendUtf8(text, code);
        break;
      }
      default: text += json[at];
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> JsonString(const std::string& json) {
  size_t at = 0;
  return ReadString(json, at);
}

std::optional<std::vector<std::string>> JsonStrings(const std::string& json) {
  std::vector<std::string> items;
  size_t at = 0;
  if (json.empty() || json[at++] != '[') return std::nullopt;
  // After an item, at is on a comma or the closing bracket. Spaces are not skipped, so one after a
  // comma makes the result nothing; "[]" gives an empty list.
  while (at < json.size() && json[at] != ']') {
    std::optional<std::string> item = ReadString(json, at);
    if (!item) return std::nullopt;
    items.push_back(std::move(*item));
    if (at < json.size() && json[at] == ',') ++at;
  }
  return items;
}

BrowserPage::BrowserPage(const std::string& root, const std::string& path, const PageOptions& options) {
  NamedValues environment;
  for (const std::string& entry : options.environment) {
    const size_t equals = entry.find('=');
    // Splits at the first equals sign, so "A=b=c" sets A to "b=c"; an entry without one becomes a
    // name with an empty value.
    environment.emplace_back(entry.substr(0, equals), equals == std::string::npos ? "" : entry.substr(equals + 1));
  }
  char numbers[160];
  std::snprintf(numbers, sizeof numbers,
                "\"width\":%d,\"height\":%d,\"deviceScaleFactor\":%g,\"downloadKbps\":%d,\"javaScript\":%s,"
                "\"fromDisk\":%s",
                options.width, options.height, options.deviceScaleFactor, options.downloadKbps,
                options.javaScript ? "true" : "false", options.fromDisk ? "true" : "false");
  const std::string configuration =
      "{\"root\":" + JsonText(root) + ",\"path\":" + JsonText(path) + ",\"browser\":" + JsonText(options.browser) +
      ",\"lang\":" + JsonText(options.lang) + ",\"args\":" + JsonArray(options.arguments) +
      ",\"env\":" + JsonObject(environment) + ",\"headers\":" + JsonObject(options.headers) +
      ",\"missing\":" + JsonArray(options.missing) + ",\"substitutes\":" + JsonObject(options.substitutes) +
      ",\"truncated\":" + JsonArray(options.truncated) + "," +
      numbers + "}";

  int input[2], output[2];
  // The driver keeps only the copies dup2 makes, which do not inherit the close-on-exec flag. If
  // it also held the writing end of its own input, it would never see that input end.
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
    error_ = "no pipes";
    return;
  }
  const pid_t parent = getpid();
  driver_ = fork();
  if (driver_ == 0) {
    // The driver ends the browser when it is told to end, and it is told when the test dies.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Had the parent died before prctl took effect, no signal would come; a changed parent id
    // shows that case.
    if (getppid() != parent) _exit(127);
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    execlp("node", "node", QUENDREL_PAGE_DRIVER, configuration.c_str(), static_cast<char*>(nullptr));
    // Reached only when node cannot be started. _exit skips the exit handlers and buffered output
    // copied from the test process.
    _exit(127);
  }
  close(input[0]);
  // While this process held the writing end, read could not report the end of the stream when the
  // driver dies, and Request would wait out its whole limit.
  close(output[1]);
  toDriver_ = input[1];
  fromDriver_ = output[0];
  // An empty request writes nothing and only waits for the line the driver sends once it is up.
  const std::optional<std::string> ready = Request("", kStartLimit);
  if (!ready) return;
  const size_t pid = ready->find("\"browserPid\":");
  // 13 is the length of the searched key with its quotes and colon, so atoi starts at the number.
  if (pid != std::string::npos) browser_ = pid_t(std::atoi(ready->c_str() + pid + 13));
}

BrowserPage::~BrowserPage() {
  if (driver_ > 0) {
    if (toDriver_ >= 0) {
      // Returns at once if an earlier request failed; then the closed pipe and the signals below
      // have to end the driver.
      Request("{\"op\":\"close\"}", std::chrono::seconds(30));
      close(toDriver_);
    }
    for (int i = 0; i < 100 && waitpid(driver_, nullptr, WNOHANG) != driver_; ++i) {
      // About five seconds in, after 50 waits of 100 ms.
      if (i == 50) kill(driver_, SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (waitpid(driver_, nullptr, WNOHANG) != driver_) {
      kill(driver_, SIGKILL);
      waitpid(driver_, nullptr, 0);
    }
  }
  // Whatever of the browser's own group is left.
  if (browser_ > 0 && kill(-browser_, 0) == 0) kill(-browser_, SIGKILL);
  if (fromDriver_ >= 0) close(fromDriver_);
}

std::optional<std::string> BrowserPage::Request(const std::string& json, std::chrono::milliseconds limit) {
  // Answers carry no number to match them to requests. After a timeout a late answer could be
  // taken for the next one's, so nothing more is asked.
  if (!error_.empty() || fromDriver_ < 0) return std::nullopt;
  if (!json.empty()) {
    const std::string line = json + "\n";
    if (write(toDriver_, line.data(), line.size()) != ssize_t(line.size())) {
      error_ = "the page driver is gone";
      return std::nullopt;
    }
  }
  // One deadline for the whole answer: a line arriving in pieces does not start the time anew.
  const auto end = std::chrono::steady_clock::now() + limit;
  size_t newline;
  while ((newline = pending_.find('\n')) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd readable{fromDriver_, POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) {
      error_ = "the page driver did not answer " + (json.empty() ? std::string("at the start") : json);
      return std::nullopt;
    }
    char buffer[65536];
    const ssize_t got = read(fromDriver_, buffer, sizeof buffer);
    if (got <= 0) {
      error_ = "the page driver ended before it answered " + json;
      return std::nullopt;
    }
    pending_.append(buffer, size_t(got));
  }
  const std::string line = pending_.substr(0, newline);
  // A read can bring more than one line; the rest stays for the next request.
  pending_.erase(0, newline + 1);
  const size_t space = line.find(' ');
  // "ok true" gives the value "true", a bare "ok" an empty one. Any word but "ok" or "ready" is a
  // failure, with the value as its reason.
  const std::string word = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
  if (word == "ok" || word == "ready") return value;
  error_ = (json.empty() ? "the page did not open: " : json + " failed: ") + JsonString(value).value_or(value);
  return std::nullopt;
}

std::optional<std::string> BrowserPage::Evaluate(const std::string& expression) {
  return Request("{\"op\":\"evaluate\",\"expression\":" + JsonText(expression) + "}", kRequestLimit);
}

std::optional<std::string> BrowserPage::EvaluateString(const std::string& expression) {
  const std::optional<std::string> value = Evaluate(expression);
  // Nothing also when the value is not a string; error_ stays empty then.
  return value ? JsonString(*value) : std::nullopt;
}

bool BrowserPage::PollUntil(const std::string& expression, std::chrono::milliseconds limit) {
  const std::string request = "{\"op\":\"poll\",\"expression\":" + JsonText(expression) +
                              ",\"limitMs\":" + std::to_string(limit.count()) + "}";
  // The driver does the polling. Waiting longer than its limit lets its own answer arrive first,
  // as a timeout here would fail the page for good. A failed request compares unequal to "true"
  // and so gives false.
  const std::optional<std::string> value = Request(request, limit + kRequestLimit);
  return value == "true";
}

Image BrowserPage::Screenshot(const std::string& selector) {
  char path[] = "/tmp/quendrel-page-XXXXXX";
  const int file = mkstemp(path);
  if (file < 0) return {};
  // Only the name is needed: the driver is given the path, and the image comes back through the
  // file, not the pipe.
  close(file);
  Image image;
  if (Request("{\"op\":\"screenshot\",\"selector\":" + JsonText(selector) + ",\"path\":" + JsonText(path) + "}", kRequestLimit))
    image = ReadPng(path);
  unlink(path);
  return image;
}

std::vector<std::string> BrowserPage::Strings(const std::string& op) {
  const std::optional<std::string> value = Request("{\"op\":" + JsonText(op) + "}", kRequestLimit);
  std::optional<std::vector<std::string>> strings = value ? JsonStrings(*value) : std::nullopt;
  // A failure becomes an entry of the list, so a test expecting no errors fails and shows the
  // reason instead of passing on an empty list.
  return strings ? *strings : std::vector<std::string>{"(no answer: " + error_ + ")"};
}

std::vector<std::string> BrowserPage::Errors() { return Strings("errors"); }

std::vector<std::string> BrowserPage::Messages() { return Strings("messages"); }

bool BrowserPage::Press(const std::string& key) {
  return Request("{\"op\":\"key\",\"key\":" + JsonText(key) + "}", kRequestLimit).has_value();
}

bool BrowserPage::SetViewport(int width, int height, double deviceScaleFactor) {
  char request[160];
  std::snprintf(request, sizeof request, "{\"op\":\"viewport\",\"width\":%d,\"height\":%d,\"deviceScaleFactor\":%g}",
                width, height, deviceScaleFactor);
  return Request(request, kRequestLimit).has_value();
}

std::optional<ThreadTime> BrowserPage::MainThreadTime() {
  const std::optional<std::string> value = Request("{\"op\":\"metrics\"}", kRequestLimit);
  const std::optional<std::string> text = value ? JsonString(*value) : std::nullopt;
  ThreadTime time{};
  // The answer is a JSON string holding two numbers; unless both are read, there is no result.
  if (!text || std::sscanf(text->c_str(), "%lf %lf", &time.taskSeconds, &time.clockSeconds) != 2) return std::nullopt;
  return time;
}

std::vector<std::string> BrowserPage::AccessibilityNodes() { return Strings("accessibility"); }
