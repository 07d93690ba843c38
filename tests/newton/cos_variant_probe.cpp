// glibc's cosine of one argument whose result its FMA variant rounds one way and its plain
// variant the other, in hexadecimal: compare_replays runs it with and without the environment
// that turns the FMA variants off, to see the environment reach glibc before it trusts the
// replays' agreement.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main() {
  volatile double argument = 0x1.d7a328fee456bp-5;
  const double cosine = std::cos(argument);
  uint64_t bits;
  std::memcpy(&bits, &cosine, sizeof bits);
  std::printf("%016llx\n", static_cast<unsigned long long>(bits));
  return 0;
}
