// What guarding standard error costs: the start-up step for each kind of standard error, and
// one message written to a terminal as the shell hands it over and as the guard leaves it. A
// regular file is left as it is, so its messages cost what they did.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/posix/standard_streams.h"

namespace {

// A pseudo-terminal whose other end is read only when asked, as a terminal window reads what
// arrives.
class Terminal {
 public:
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Terminal() {
    close(slave_);
    close(master_);
  }
  int Slave() const { return slave_; }
  // Takes in everything written so far.
  void Read() {
    char buffer[4096];
    while (read(master_, buffer, sizeof buffer) > 0) {
    }
  }

 private:
  int master_ = -1, slave_ = -1;
};

// Descriptor 2 as the benchmark found it comes back afterwards, for its own reports.
class StandardErrorSaved {
 public:
  StandardErrorSaved() : saved_(dup(STDERR_FILENO)) {}
  ~StandardErrorSaved() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

enum Kind { kRegularFile, kTerminal, kPipe, kDevNull };

// posixOpenStandardStreams on a standard error handed over afresh each time.
void StartUp(benchmark::State& state, Kind kind) {
  Terminal terminal;
  char fileName[] = "/tmp/quendrel-bench-XXXXXX";
  const int file = mkstemp(fileName);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) state.SkipWithError("no pipe");
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int handedOver[] = {file, terminal.Slave(), pipeEnds[1], null};
  const int stream = handedOver[kind];
  {
    const StandardErrorSaved saved;
    for (auto _ : state) {
      dup2(stream, STDERR_FILENO);
      const auto start = std::chrono::steady_clock::now();
      posixOpenStandardStreams();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  close(null);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  close(file);
  unlink(fileName);
}
BENCHMARK_CAPTURE(StartUp, RegularFile, kRegularFile)->UseManualTime();
BENCHMARK_CAPTURE(StartUp, Terminal, kTerminal)->UseManualTime();
BENCHMARK_CAPTURE(StartUp, Pipe, kPipe)->UseManualTime();
BENCHMARK_CAPTURE(StartUp, DevNull, kDevNull)->UseManualTime();

// One message as the program writes it to standard error, one write of one line, onto a
// terminal that has shown everything before it.
void MessageOnTerminal(benchmark::State& state, bool guarded) {
  const std::string line =
      "quendrel: X error: BadDrawable (invalid Pixmap or Window parameter) (request X_PutImage)\n";
  Terminal terminal;
  const StandardErrorSaved saved;
  dup2(terminal.Slave(), STDERR_FILENO);
  if (guarded) posixOpenStandardStreams();
  int64_t dropped = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (write(STDERR_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ++dropped;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    terminal.Read();
  }
  state.counters["dropped"] = static_cast<double>(dropped);
}
BENCHMARK_CAPTURE(MessageOnTerminal, AsHandedOver, false)->UseManualTime();
BENCHMARK_CAPTURE(MessageOnTerminal, Guarded, true)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
