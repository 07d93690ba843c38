#include "tests/support/shell_link.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The header's flags for the parts that follow it, in the order they come.
constexpr uint32_t kHasTargetIdList = 0x01, kHasLinkInfo = 0x02, kHasName = 0x04, kHasRelativePath = 0x08,
                   kHasWorkingDirectory = 0x10, kHasArguments = 0x20, kHasIconLocation = 0x40, kIsUnicode = 0x80;
constexpr uint32_t kHeaderSize = 0x4C;
// Link info flag: a volume and a local base path are there.
constexpr uint32_t kVolumeAndLocalBasePath = 0x01;

class Reader {
 public:
  explicit Reader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
  uint32_t Number(size_t at, int size) const {
    uint32_t value = 0;
    if (Has(at, size))
      for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes_[at + i];
    return value;
  }
  // A NUL-terminated string in the system's code page: the paths here are ASCII.
  std::optional<std::string> Terminated(size_t at) const {
    std::string text;
    for (; at < bytes_.size() && bytes_[at] != 0; ++at) text.push_back(static_cast<char>(bytes_[at]));
    if (at >= bytes_.size()) return std::nullopt;
    return text;
  }
  // A string of the string data, counted in characters; advances at past it. Characters
  // beyond ASCII come out as '?': the tests compare ASCII paths. Wine counts a terminating
  // NUL too, Windows does not: the string ends at the first NUL either way.
  std::optional<std::string> Counted(size_t& at, bool unicode) const {
    const size_t count = Number(at, 2), width = unicode ? 2 : 1;
    if (!Has(at + 2, count * width)) return std::nullopt;
    std::string text;
    for (size_t i = 0; i < count; ++i) {
      const uint32_t c = Number(at + 2 + i * width, static_cast<int>(width));
      if (c == 0) break;
      text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    at += 2 + count * width;
    return text;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::optional<ShellLink> ReadShellLink(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const Reader link(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
  if (!link.Has(0, kHeaderSize) || link.Number(0, 4) != kHeaderSize) return std::nullopt;
  const uint32_t flags = link.Number(0x14, 4);
  ShellLink result;
  result.iconIndex = static_cast<int32_t>(link.Number(0x38, 4));

  size_t at = kHeaderSize;
  if (flags & kHasTargetIdList) at += 2 + link.Number(at, 2);
  if (!(flags & kHasLinkInfo)) return std::nullopt;
  const size_t info = at;
  if (!(link.Number(info + 8, 4) & kVolumeAndLocalBasePath)) return std::nullopt;
  // The path is the local base path followed by the common path suffix, mostly empty.
  const std::optional<std::string> base = link.Terminated(info + link.Number(info + 16, 4));
  const std::optional<std::string> suffix = link.Terminated(info + link.Number(info + 24, 4));
  if (!base || !suffix) return std::nullopt;
  result.target = *base + *suffix;
  at = info + link.Number(info, 4);

  const bool unicode = flags & kIsUnicode;
  std::string ignored;
  for (const auto& [flag, field] : {std::pair{kHasName, &ignored}, std::pair{kHasRelativePath, &ignored},
                                    std::pair{kHasWorkingDirectory, &result.workingDirectory},
                                    std::pair{kHasArguments, &result.arguments},
                                    std::pair{kHasIconLocation, &result.iconLocation}}) {
    if (!(flags & flag)) continue;
    const std::optional<std::string> text = link.Counted(at, unicode);
    if (!text) return std::nullopt;
    *field = *text;
  }
  return result;
}
