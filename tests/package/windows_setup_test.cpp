// The Windows setup program, run under Wine as a user or Apps & features would run it: silently,
// into a Wine prefix of this test's own, made afresh for each run. Every test starts from an
// empty prefix: it installs first, and the uninstaller takes everything away again after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/shell_link.h"
#include "tests/support/wine_fixture.h"
#include "tests/support/x_tools.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

const std::string kWindowsBuild = QUENDREL_WINDOWS_BUILD;
const std::string kPackaging = kWindowsBuild + "/packaging/windows";
const std::string kSetup = kPackaging + "/quendrel-" QUENDREL_VERSION "-win64-setup.exe";
// What the setup packs: the build's files as its install rules staged them.
const std::string kStaged = kPackaging + "/setup-files";
const std::string kPrefix = kWindowsBuild + "/setup-test-prefix";

// The places the setup writes to, as Windows names them and where they are in the prefix.
const std::string kFolder = R"(C:\Program Files\Quendrel)";
const std::string kDrive = kPrefix + "/drive_c";
const std::string kInstalled = kDrive + "/Program Files/Quendrel";
const std::string kStartMenuShortcut = kDrive + "/ProgramData/Microsoft/Windows/Start Menu/Programs/Quendrel.lnk";
const std::string kDesktopShortcut = kDrive + "/users/Public/Desktop/Quendrel.lnk";
const std::string kUninstallKeys = R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall)";
const std::string kUninstallKey = kUninstallKeys + R"(\Quendrel)";

const std::vector<std::string> kFiles{"quendrel.exe", "Newton.dll", "README.txt", "LICENSE.txt", "COPYRIGHT.txt"};

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    names.push_back(entry.path().filename());
  return names;
}

// The prefix is made afresh for every run, as scripts/wine.sh makes each Wine prefix, and
// removed again when every test passed.
class SetupPrefix : public testing::Environment {
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kSetup)) << "no " << kSetup << ": run scripts/test windows";
    fs::remove_all(kPrefix);
    ASSERT_EQ(Shell("bash -c 'source " QUENDREL_WINE_SCRIPT " && use_wine_prefix \"$0\"' '" + kPrefix +
                    "' >/dev/null 2>&1")
                  .status,
              0)
        << "no Wine prefix made in " << kPrefix;
  }
  void TearDown() override {
    if (testing::UnitTest::GetInstance()->Passed()) fs::remove_all(kPrefix);
  }
};
testing::Environment* const kSetupPrefix = testing::AddGlobalTestEnvironment(new SetupPrefix);

struct RegistryValue {
  std::string type, data;
  bool operator==(const RegistryValue&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RegistryValue& value) {
  return out << value.type << " " << value.data;
}
// A registry key's values and those of the keys under it, by key, as `reg query /s` prints them.
using RegistryTree = std::map<std::string, std::map<std::string, RegistryValue>>;

// The test's prefix as the setup and Apps & features use it, with Wine running, on a display
// or on none: without one, the setup and its uninstaller open no window. Wine's desktop process
// draws on the display Wine started on, so every command gives that one.
class TestPrefix {
 public:
  explicit TestPrefix(std::string display) : display_(std::move(display)) {}

  // A command in the prefix, with its output shown, or sent away.
  std::string Command(const std::string& command) const {
    return WithWineEnvironment(kPrefix, (display_.empty() ? "env -u DISPLAY " : "env DISPLAY=" + display_ + " ") + command);
  }
  int Run(const std::string& command) const { return Shell(Command(command) + " >/dev/null 2>&1").status; }

  // The setup with /S, and /D= when a folder is given; its exit status. /D= comes last and
  // takes the rest of the command line as it stands, quotes and all, so a folder with spaces
  // is passed word by word: Wine joins its arguments with spaces.
  int Install(const std::string& folder = "") const {
    std::string arguments = folder.empty() ? "" : " '/D=";
    for (const char c : folder) arguments += c == ' ' ? std::string("' '") : std::string(1, c);
    if (!folder.empty()) arguments += "'";
    return Run("wine '" + kSetup + "' /S" + arguments);
  }

  // Its output can be read because Wine runs already: started by the command, Wine's
  // background processes would hold the pipe open.
  RegistryTree Query(const std::string& key) const {
    RegistryTree tree;
    std::string current;
    for (std::string line : Lines(Shell(Command("wine reg query '" + key + "' /s 2>/dev/null")).output)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with("HKEY_")) current = line;
      // "    <name>    <type>    <data>"
      const size_t name = 4, type = line.find("    ", name), data = line.find("    ", type + 4);
      if (!line.starts_with("    ") || type == std::string::npos || data == std::string::npos) continue;
      tree[current][line.substr(name, type - name)] = {line.substr(type + 4, data - type - 4), line.substr(data + 4)};
    }
    return tree;
  }

  // The entries of Apps & features that show Quendrel.
  std::vector<std::string> QuendrelEntries() const {
    std::vector<std::string> keys;
    for (const auto& [key, values] : Query(kUninstallKeys))
      if (values.contains("DisplayName") && values.at("DisplayName").data == "Quendrel") keys.push_back(key);
    return keys;
  }

  // Uninstalls what is installed as Apps & features does, through the quiet uninstall string,
  // "<uninstaller>" /S. The uninstaller runs on from a copy of itself and returns at once, so
  // this waits until its folder, the shortcut and the entry are gone, or a generous while.
  void Uninstall() const {
    RegistryTree installed = Query(kUninstallKey);
    if (!installed.contains(kUninstallKey)) return;
    const std::string quiet = installed[kUninstallKey]["QuietUninstallString"].data;
    const std::string folder = installed[kUninstallKey]["InstallLocation"].data;
    const size_t quote = quiet.find('"', 1);
    if (!quiet.starts_with('"') || quote == std::string::npos) return;
    Run("wine '" + quiet.substr(1, quote - 1) + "'" + quiet.substr(quote + 1));
    PollUntil(60s, [&] {
      return !fs::exists(Unix(folder)) && !fs::exists(kStartMenuShortcut) && QuendrelEntries().empty();
    });
  }

  // Where a path on drive C: is on Linux.
  static std::string Unix(std::string path) {
    if (!path.starts_with(R"(C:\)")) return {};
    std::replace(path.begin(), path.end(), '\\', '/');
    return kDrive + path.substr(2);
  }

 private:
  const std::string display_;
};

// The setup and everything else without a display, with Wine started once and apart from the
// test's output.
class Setup : public testing::Test {
 protected:
  void SetUp() override {
    windows_.Run("wineserver -p");
    windows_.Run("wine wineboot");
    ASSERT_EQ(windows_.Install(), 0);
  }
  void TearDown() override {
    windows_.Uninstall();
    windows_.Run("wineserver -k");
  }

  const TestPrefix windows_{""};
};

TEST_F(Setup, InstallsTheFilesIntoProgramFiles) {
  EXPECT_THAT(FilesIn(kInstalled), UnorderedElementsAre("quendrel.exe", "Newton.dll", "README.txt", "LICENSE.txt",
                                                        "COPYRIGHT.txt", "uninstall.exe"));
  for (const std::string& name : kFiles) {
    SCOPED_TRACE(name);
    const std::string staged = Contents(kStaged + "/" + name);
    EXPECT_FALSE(staged.empty());
    EXPECT_TRUE(Contents(kInstalled + "/" + name) == staged) << "not the build's file";
  }
  EXPECT_FALSE(fs::exists(kDesktopShortcut)) << "a desktop shortcut nobody asked for";
}

// Every image of our icon, as the build drew it, verbatim in a Windows binary's resources.
void ExpectOurIcon(const std::string& binary) {
  const std::string icon = Contents(kPackaging + "/quendrel.ico"), file = Contents(binary);
  ASSERT_GE(icon.size(), 6u);
  const auto number = [&](size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(icon.at(at + i));
    return value;
  };
  const uint32_t images = number(4, 2);
  EXPECT_GT(images, 0u);
  for (uint32_t i = 0; i < images; ++i) {
    const uint32_t size = number(6 + 16 * i + 8, 4), offset = number(6 + 16 * i + 12, 4);
    EXPECT_NE(file.find(icon.substr(offset, size)), std::string::npos) << "icon image " << i << " missing";
  }
}

// The fixed part of the version resource: its signature, then the file version, major and
// minor in the first word, the patch in the high half of the second.
void ExpectOurVersion(const std::string& binary) {
  const std::string file = Contents(binary);
  const size_t at = file.find(std::string("\xBD\x04\xEF\xFE", 4));
  ASSERT_NE(at, std::string::npos) << "no version resource";
  ASSERT_LE(at + 16, file.size());
  const auto word = [&](size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(file[at + offset + i]);
    return value;
  };
  char version[64];
  std::snprintf(version, sizeof version, "%u.%u.%u", word(8) >> 16, word(8) & 0xFFFF, word(12) >> 16);
  EXPECT_EQ(std::string(version), QUENDREL_VERSION);
}

TEST_F(Setup, TheSetupAndItsUninstallerCarryOurIconAndVersion) {
  for (const std::string& binary : {kSetup, kInstalled + "/uninstall.exe"}) {
    SCOPED_TRACE(binary);
    ExpectOurIcon(binary);
    ExpectOurVersion(binary);
  }
}

TEST_F(Setup, PutsAStartMenuShortcutToTheInstalledProgramWithItsIcon) {
  const std::optional<ShellLink> link = ReadShellLink(kStartMenuShortcut);
  ASSERT_TRUE(link) << "no shortcut at " << kStartMenuShortcut;
  EXPECT_EQ(link->target, kFolder + R"(\quendrel.exe)");
  EXPECT_EQ(link->arguments, "");
  EXPECT_EQ(link->workingDirectory, kFolder);
  EXPECT_EQ(link->iconLocation, kFolder + R"(\quendrel.exe)");
  EXPECT_EQ(link->iconIndex, 0);
}

struct UninstallValue {
  const char* name;
  RegistryValue value;
};

TEST_F(Setup, ListsQuendrelInAppsAndFeaturesWithItsVersion) {
  const RegistryTree tree = windows_.Query(kUninstallKey);
  ASSERT_TRUE(tree.contains(kUninstallKey)) << "no key " << kUninstallKey;
  const std::map<std::string, RegistryValue>& values = tree.at(kUninstallKey);
  const std::string uninstaller = "\"" + kFolder + R"(\uninstall.exe")";
  for (const UninstallValue& row : {
           UninstallValue{"DisplayName", {"REG_SZ", "Quendrel"}},
           UninstallValue{"DisplayVersion", {"REG_SZ", QUENDREL_VERSION}},
           UninstallValue{"Publisher", {"REG_SZ", "the Quendrel developers"}},
           UninstallValue{"DisplayIcon", {"REG_SZ", kFolder + R"(\quendrel.exe)"}},
           UninstallValue{"UninstallString", {"REG_SZ", uninstaller}},
           UninstallValue{"QuietUninstallString", {"REG_SZ", uninstaller + " /S"}},
           UninstallValue{"InstallLocation", {"REG_SZ", kFolder}},
           UninstallValue{"NoModify", {"REG_DWORD", "0x1"}},
           UninstallValue{"NoRepair", {"REG_DWORD", "0x1"}},
       }) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(values.contains(row.name));
    EXPECT_EQ(values.at(row.name), row.value);
  }

  // In kilobytes, as the files in the folder add up, give or take one for each file.
  ASSERT_TRUE(values.contains("EstimatedSize"));
  EXPECT_EQ(values.at("EstimatedSize").type, "REG_DWORD");
  const std::vector<std::string> files = FilesIn(kInstalled);
  uintmax_t bytes = 0;
  for (const std::string& name : files) bytes += fs::file_size(kInstalled + "/" + name);
  EXPECT_NEAR(std::stoul(values.at("EstimatedSize").data, nullptr, 16), bytes / 1024.0, files.size());
}

TEST_F(Setup, InstallingAgainReplacesTheFilesAndKeepsOneEntry) {
  std::ofstream(kInstalled + "/README.txt") << "an older README\n";
  ASSERT_EQ(windows_.Install(), 0);
  EXPECT_TRUE(Contents(kInstalled + "/README.txt") == Contents(kStaged + "/README.txt"));
  EXPECT_THAT(windows_.QuendrelEntries(), ElementsAre(kUninstallKey));
}

TEST_F(Setup, InstallingIntoAnotherFolderMovesEverythingThere) {
  const std::string other = R"(C:\Games\Quendrel Demo)";
  ASSERT_EQ(windows_.Install(other), 0);
  EXPECT_FALSE(fs::exists(kInstalled)) << "the first folder stayed behind";
  for (const std::string& name : kFiles) EXPECT_TRUE(fs::exists(TestPrefix::Unix(other) + "/" + name)) << name;
  EXPECT_THAT(windows_.QuendrelEntries(), ElementsAre(kUninstallKey));
  EXPECT_EQ(windows_.Query(kUninstallKey)[kUninstallKey]["InstallLocation"].data, other);
  const std::optional<ShellLink> link = ReadShellLink(kStartMenuShortcut);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->target, other + R"(\quendrel.exe)");
}

TEST_F(Setup, SilentUninstallLeavesNothingBehind) {
  windows_.Uninstall();
  EXPECT_FALSE(fs::exists(kInstalled)) << "left: " << testing::PrintToString(FilesIn(kInstalled));
  EXPECT_FALSE(fs::exists(kStartMenuShortcut));
  EXPECT_FALSE(fs::exists(kDesktopShortcut));
  EXPECT_FALSE(windows_.Query(kUninstallKeys).contains(kUninstallKey));
  EXPECT_THAT(windows_.QuendrelEntries(), testing::IsEmpty());
}

// The installed program on a private X server, started as a user starts it.
class InstalledQuendrel : public OnWineDesktop {
 protected:
  InstalledQuendrel() : OnWineDesktop(kPrefix) {}

  void SetUp() override {
    OnWineDesktop::SetUp();
    ASSERT_EQ(windows_.Install(), 0);
  }
  void TearDown() override {
    program_.reset();
    windows_.Uninstall();
    OnWineDesktop::TearDown();
  }

  // The program's window is gone, and no process of the prefix runs it: Wine shows a program's
  // Windows path as its command line.
  bool Ended() {
    if (!FindWindows(observer_, "quendrel.exe").empty()) return false;
    const std::string ours = "WINEPREFIX=" + kPrefix + '\0';
    std::error_code error;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error))
      if (Contents(process.path() / "cmdline").find("\\quendrel.exe") != std::string::npos &&
          Contents(process.path() / "environ").find(ours) != std::string::npos)
        return false;
    return true;
  }

  const TestPrefix windows_{server_.Name()};
};

TEST_F(InstalledQuendrel, OpensItsWindowAndEscEndsItWithZero) {
  Start(kInstalled + "/quendrel.exe");
  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  EXPECT_EQ(WindowName(server_.Name(), window), "Quendrel");
  PressKey(window, "Escape");
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
}

// The shell opens the shortcut and returns at once, so the program's exit status is not ours to
// see: that the window closes and the program ends is.
TEST_F(InstalledQuendrel, StartsFromTheStartMenuShortcut) {
  windows_.Run("wine start /unix '" + kStartMenuShortcut + "'");
  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << "the shortcut started no Quendrel window";
  EXPECT_EQ(WindowName(server_.Name(), window), "Quendrel");
  PressKey(window, "Escape");
  EXPECT_TRUE(PollUntil(kPatience, [&] { return Ended(); })) << "Esc did not end the program";
}

}  // namespace
