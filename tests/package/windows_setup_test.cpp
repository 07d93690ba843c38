// The Windows setup program, run under Wine as a user or Apps & features would run it: silently,
// or page by page on a private X server, into a Wine prefix of this test's own, made afresh for
// each run. Every test starts from an empty prefix: it installs first, and the uninstaller
// takes everything away again after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
const std::vector<std::string> kTextFiles{"README.txt", "LICENSE.txt", "COPYRIGHT.txt"};
// The setup's and the uninstaller's exit code when Quendrel runs and nothing was changed.
constexpr int kQuendrelRuns = 32;
// What a test writes into the installed README to tell the installed version's files from
// the new ones.
const std::string kOlderReadme = "an older README\n";
// The uninstaller runs on from a copy of itself, in a temporary folder named so.
const std::string kUninstallerCopy = "~nsu";

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The text with every run of white space made one space, as a reader takes it.
std::string Words(const std::string& text) {
  std::string words;
  for (const char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      words += c;
    else if (!words.empty() && words.back() != ' ')
      words += ' ';
  return words;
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

// Whether a process of the prefix runs whose Windows command line holds part: Wine shows a
// program's Windows path as its command line.
bool RunsInPrefix(const std::string& part) {
  const std::string ours = "WINEPREFIX=" + kPrefix + '\0';
  std::error_code error;
  for (const fs::directory_entry& process : fs::directory_iterator("/proc", error))
    if (Contents(process.path() / "cmdline").find(part) != std::string::npos &&
        Contents(process.path() / "environ").find(ours) != std::string::npos)
      return true;
  return false;
}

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

  // The setup with /S, and /D= when a folder is given; its exit status.
  int Install(const std::string& folder = "") const {
    return Run("wine '" + kSetup + "' /S" + (folder.empty() ? "" : LastArgument("/D=" + folder)));
  }

  // /D= and _?= come last and take the rest of the command line as it stands, quotes and all,
  // so a folder with spaces is passed word by word: Wine joins its arguments with spaces.
  static std::string LastArgument(const std::string& argument) {
    std::string words = " '";
    for (const char c : argument) words += c == ' ' ? std::string("' '") : std::string(1, c);
    return words + "'";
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
    const std::string folder = Query(kUninstallKey)[kUninstallKey]["InstallLocation"].data;
    if (!RunQuietUninstallString()) return;
    PollUntil(60s, [&] {
      return !fs::exists(Unix(folder)) && !fs::exists(kStartMenuShortcut) && QuendrelEntries().empty();
    });
  }

  // Runs the quiet uninstall string, and waits a generous while for the uninstaller's copy to
  // end; false when there is none. A broken install's string may name a folder, which Wine
  // would open in a window that never closes.
  bool RunQuietUninstallString() const {
    RegistryTree installed = Query(kUninstallKey);
    if (!installed.contains(kUninstallKey)) return false;
    const std::string quiet = installed[kUninstallKey]["QuietUninstallString"].data;
    const size_t quote = quiet.find('"', 1);
    if (!quiet.starts_with('"') || quote == std::string::npos) return false;
    if (!fs::is_regular_file(Unix(quiet.substr(1, quote - 1)))) return false;
    Run("wine '" + quiet.substr(1, quote - 1) + "'" + quiet.substr(quote + 1));
    PollUntil(60s, [] { return !RunsInPrefix(kUninstallerCopy); });
    return true;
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

// The whole of one install, in the Windows folder given: its files and nothing else there, one
// entry in Apps & features that points there, the Start menu shortcut to it. The README is the
// one given: a test marks the installed version's to tell it from the new one.
void ExpectWholeInstall(const TestPrefix& windows, const std::string& folder, const std::string& readme) {
  const std::string onLinux = TestPrefix::Unix(folder);
  EXPECT_THAT(FilesIn(onLinux), UnorderedElementsAre("quendrel.exe", "Newton.dll", "README.txt", "LICENSE.txt",
                                                  "COPYRIGHT.txt", "uninstall.exe"));
  for (const std::string& name : kFiles) {
    if (name == "README.txt") continue;
    EXPECT_TRUE(Contents(onLinux + "/" + name) == Contents(kStaged + "/" + name)) << name;
  }
  EXPECT_EQ(Contents(onLinux + "/README.txt"), readme);
  EXPECT_GT(Contents(onLinux + "/uninstall.exe").size(), 0u);
  EXPECT_THAT(windows.QuendrelEntries(), ElementsAre(kUninstallKey));
  RegistryTree entry = windows.Query(kUninstallKey);
  EXPECT_EQ(entry[kUninstallKey]["InstallLocation"].data, folder);
  EXPECT_EQ(entry[kUninstallKey]["QuietUninstallString"].data, "\"" + folder + R"(\uninstall.exe" /S)");
  const std::optional<ShellLink> link = ReadShellLink(kStartMenuShortcut);
  ASSERT_TRUE(link) << "no Start menu shortcut";
  EXPECT_EQ(link->target, folder + R"(\quendrel.exe)");
}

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

// The text files a Windows user opens, in Notepad say: every line ends in CR LF.
TEST_F(Setup, TheTextFilesHaveWindowsLineEnds) {
  for (const std::string& name : kTextFiles) {
    SCOPED_TRACE(name);
    const std::string text = Contents(kInstalled + "/" + name);
    const auto lineFeeds = std::count(text.begin(), text.end(), '\n');
    EXPECT_GT(lineFeeds, 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), lineFeeds);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line feed alone at byte " << at;
    EXPECT_TRUE(text.ends_with("\r\n"));
  }
}

// Short plain text for a user of the program, not the developers' Markdown.
TEST_F(Setup, TheReadmeTellsAWindowsUserWhatTheyNeed) {
  const std::string readme = Contents(kInstalled + "/README.txt");
  EXPECT_TRUE(readme.starts_with("Quendrel " QUENDREL_VERSION " for Windows\r\n")) << readme.substr(0, 80);
  for (const char* topic : {"physics demonstration", "Start menu", "quendrel.exe", "Esc", "Alt+F4", "Uninstall",
                            "Apps & features", "Quendrel is running. Close it, then click Retry.", "error box",
                            "LICENSE.txt", "COPYRIGHT.txt"})
    EXPECT_NE(Words(readme).find(topic), std::string::npos) << "nothing on " << topic;
  for (const char* markup : {"```", "## ", "](", "scripts/", "cmake", "apt-get", "Debian"})
    EXPECT_EQ(readme.find(markup), std::string::npos) << "not for a Windows user: " << markup;
  for (std::string line : Lines(readme)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), 80u) << line;
  }
}

// A folder of the user's where the setup must put a file, in another folder it installs into:
// found only once the setup has begun, so the files before it, in both folders, have already
// been set aside. The setup stops with the installed version as it was, and the user's folder
// as it found it.
struct Obstacle {
  const char* name;
  const char* file;  // whose place the folder takes
};
const std::string kAnotherFolder = R"(C:\Games\Quendrel Demo)";

class SetupThatCannotWrite : public Setup, public testing::WithParamInterface<Obstacle> {
 protected:
  void TearDown() override {
    Setup::TearDown();
    fs::remove_all(fs::path(other_).parent_path());
  }
  const std::string other_ = TestPrefix::Unix(kAnotherFolder);
};

TEST_P(SetupThatCannotWrite, LeavesTheInstalledVersionAsItWas) {
  std::ofstream(kInstalled + "/README.txt") << kOlderReadme;
  const std::string users = other_ + "/" + GetParam().file;
  fs::create_directories(users);
  std::ofstream(users + "/notes.txt") << "mine\n";
  EXPECT_EQ(windows_.Install(kAnotherFolder), 2) << "the setup's own code for a failure";
  ExpectWholeInstall(windows_, kFolder, kOlderReadme);
  EXPECT_THAT(FilesIn(other_), ElementsAre(GetParam().file));
  EXPECT_THAT(FilesIn(users), ElementsAre("notes.txt"));
  EXPECT_EQ(Contents(users + "/notes.txt"), "mine\n");
}

INSTANTIATE_TEST_SUITE_P(Setup, SetupThatCannotWrite,
                         testing::Values(Obstacle{"WhereTheLibraryGoes", "Newton.dll"},
                                         Obstacle{"WhereTheUninstallerGoes", "uninstall.exe"}),
                         [](const testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

// A page of the setup or the uninstaller: texts it shows, and the keys that go on, as a user
// goes.
struct Page {
  std::vector<std::string> texts;
  const char* keys;
};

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

  // The program's window is gone, and no process of the prefix runs it.
  bool Ended() { return FindWindows(observer_, "quendrel.exe").empty() && !RunsInPrefix("\\quendrel.exe"); }

  // The installed program, started, with its window shown; None when it did not show.
  Window StartInstalled() {
    Start(kInstalled + "/quendrel.exe");
    return WaitForShown(IsMainWindow);
  }

  // A window of the Windows program named (Wine names a program's X windows after its file)
  // that shows every text given, as a person reads it; None when none does in time.
  Window WaitForText(const std::string& program, const std::vector<std::string>& texts) {
    Window found = None;
    PollUntil(kPatience, [&] {
      for (const Window window : FindWindows(observer_, program)) {
        if (PlaceOf(observer_, window).width <= 1) continue;
        const std::string read = Words(ReadTextBlock(shots_.Keep(program, Capture(observer_, window))));
        if (std::all_of(texts.begin(), texts.end(),
                        [&](const std::string& text) { return read.find(Words(text)) != std::string::npos; })) {
          found = window;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // Goes through pages of the setup or the uninstaller: waits for each to show its texts,
  // then presses the keys that go on.
  void GoThrough(const std::string& program, const std::vector<Page>& pages) {
    for (const Page& page : pages) {
      SCOPED_TRACE(page.texts.front());
      const Window window = WaitForText(program, page.texts);
      ASSERT_NE(window, None) << "the page did not show";
      PressKey(window, page.keys);
    }
  }

  // The setup as a user starts it, with every question on the screen.
  std::unique_ptr<Program> StartSetup() {
    return std::make_unique<Program>(server_.Name(), WineEnvironment(kPrefix), std::vector<std::string>{"wine"},
                                     kSetup);
  }

  const TestPrefix windows_{server_.Name()};
};

// Wine names a program's X windows after its file: the setup's, and the uninstaller's copy.
const std::string kSetupWindows = "quendrel-" QUENDREL_VERSION "-win64-setup.exe";
const std::string kUninstallerWindows = "un.exe";
const std::string kRunningQuestion = "Quendrel is running. Close it, then click Retry.";
// The setup's pages up to the installing, each with the keys that go on, as a user goes.
const std::vector<Page> kPagesBeforeInstalling{
    {{"Welcome to Quendrel Setup"}, "alt+n"},
    {{"License Agreement", "MIT License"}, "alt+a"},
    {{"Choose Components", "Desktop shortcut"}, "alt+n"},
    {{"Choose Install Location", "Destination Folder"}, "alt+i"}};
const std::vector<Page> kPagesAfterInstalling{
    {{"Installation Complete"}, "alt+n"}, {{"Completing Quendrel Setup", "Run Quendrel"}, "alt+f"}};

TEST_F(InstalledQuendrel, OpensItsWindowAndEscEndsItWithZero) {
  Start(kInstalled + "/quendrel.exe");
  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << program_->StandardError();
  EXPECT_EQ(WindowName(server_.Name(), window), "Quendrel");
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << program_->StandardError();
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

// Every page a Windows user expects, and at the end, "Run Quendrel" ticked: Finish starts it.
TEST_F(InstalledQuendrel, TheSetupShowsEveryPageAndFinishRunsQuendrel) {
  std::ofstream(kInstalled + "/README.txt") << kOlderReadme;
  const std::unique_ptr<Program> setup = StartSetup();
  GoThrough(kSetupWindows, kPagesBeforeInstalling);
  GoThrough(kSetupWindows, kPagesAfterInstalling);
  EXPECT_EQ(setup->WaitForExit(kPatience), 0);
  ExpectWholeInstall(windows_, kFolder, Contents(kStaged + "/README.txt"));

  const Window window = WaitForShown(IsMainWindow);
  ASSERT_NE(window, None) << "Finish started no Quendrel";
  EXPECT_EQ(WindowName(server_.Name(), window), "Quendrel");
  PressKey(window, "Escape");
  EXPECT_TRUE(PollUntil(kPatience, [&] { return Ended(); })) << "Esc did not end the program";
}

TEST_F(InstalledQuendrel, TheUninstallerAsksFirstAndShowsItsEnd) {
  Program uninstaller(server_.Name(), WineEnvironment(kPrefix), {"wine"}, kInstalled + "/uninstall.exe");
  GoThrough(kUninstallerWindows, {{{"Uninstall Quendrel", "Remove Quendrel from your computer."}, "alt+u"},
                                  {{"Uninstallation Complete"}, "alt+n"},
                                  {{"Completing Quendrel Uninstall"}, "alt+f"}});
  EXPECT_TRUE(PollUntil(kPatience, [] { return !RunsInPrefix(kUninstallerCopy); })) << "the uninstaller stayed";
  EXPECT_FALSE(fs::exists(kInstalled)) << "left: " << testing::PrintToString(FilesIn(kInstalled));
  EXPECT_FALSE(fs::exists(kStartMenuShortcut));
  EXPECT_THAT(windows_.QuendrelEntries(), testing::IsEmpty());
}

// Setup /S over the running program, into its folder or another: it changes nothing and says
// so, and leaves the program running; once the program is closed, it installs.
struct Target {
  const char* name;
  std::string folder;  // the setup's default when empty
};

class SilentSetupWhileItRuns : public InstalledQuendrel, public testing::WithParamInterface<Target> {};

TEST_P(SilentSetupWhileItRuns, ChangesNothingAndInstallsOnceItIsClosed) {
  std::ofstream(kInstalled + "/README.txt") << kOlderReadme;
  const Window window = StartInstalled();
  ASSERT_NE(window, None) << program_->StandardError();
  const std::string& folder = GetParam().folder;
  EXPECT_EQ(windows_.Install(folder), kQuendrelRuns);
  ExpectWholeInstall(windows_, kFolder, kOlderReadme);
  if (!folder.empty()) {
    EXPECT_FALSE(fs::exists(TestPrefix::Unix(folder))) << "the other folder was made";
  }

  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << "the setup disturbed it";
  EXPECT_EQ(windows_.Install(folder), 0);
  ExpectWholeInstall(windows_, folder.empty() ? kFolder : folder, Contents(kStaged + "/README.txt"));
  if (!folder.empty()) {
    EXPECT_FALSE(fs::exists(kInstalled)) << "the first folder stayed behind";
  }
}

INSTANTIATE_TEST_SUITE_P(Setup, SilentSetupWhileItRuns,
                         testing::Values(Target{"IntoItsFolder", ""}, Target{"IntoAnotherFolder", kAnotherFolder}),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

// Apps & features' quiet uninstall while the program runs: nothing goes. Run in place, where
// it returns only when done, the uninstaller's exit code says why.
TEST_F(InstalledQuendrel, QuietUninstallWhileItRunsChangesNothing) {
  std::ofstream(kInstalled + "/README.txt") << kOlderReadme;
  const Window window = StartInstalled();
  ASSERT_NE(window, None) << program_->StandardError();
  ASSERT_TRUE(windows_.RunQuietUninstallString());
  ExpectWholeInstall(windows_, kFolder, kOlderReadme);
  EXPECT_EQ(windows_.Run("wine '" + kInstalled + "/uninstall.exe' /S" + TestPrefix::LastArgument("_?=" + kFolder)),
            kQuendrelRuns);
  ExpectWholeInstall(windows_, kFolder, kOlderReadme);
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << "the uninstaller disturbed it";
}

// The setup, page by page, over the running program: at Install it asks to close it. Cancel
// ends the setup with nothing changed; Retry, once the program is closed, installs.
struct Answer {
  const char* name;
  bool closeFirst;  // the program, before the answer
  const char* keys;
};

class SetupAsksWhileItRuns : public InstalledQuendrel, public testing::WithParamInterface<Answer> {};

TEST_P(SetupAsksWhileItRuns, AndDoesAsTold) {
  std::ofstream(kInstalled + "/README.txt") << kOlderReadme;
  const Window window = StartInstalled();
  ASSERT_NE(window, None) << program_->StandardError();
  const std::unique_ptr<Program> setup = StartSetup();
  GoThrough(kSetupWindows, kPagesBeforeInstalling);
  const Window question = WaitForText(kSetupWindows, {kRunningQuestion});
  ASSERT_NE(question, None) << "no question while Quendrel runs";
  ExpectWholeInstall(windows_, kFolder, kOlderReadme);

  if (GetParam().closeFirst) {
    PressKey(window, "Escape");
    EXPECT_EQ(WaitForExit(kPatience), 0);
  }
  PressKey(question, GetParam().keys);
  if (!GetParam().closeFirst) {
    EXPECT_EQ(setup->WaitForExit(kPatience), kQuendrelRuns);
    ExpectWholeInstall(windows_, kFolder, kOlderReadme);
    PressKey(window, "Escape");
    EXPECT_EQ(WaitForExit(kPatience), 0) << "the setup disturbed it";
    return;
  }
  GoThrough(kSetupWindows, kPagesAfterInstalling);
  EXPECT_EQ(setup->WaitForExit(kPatience), 0);
  ExpectWholeInstall(windows_, kFolder, Contents(kStaged + "/README.txt"));
  const Window started = WaitForShown(IsMainWindow);
  ASSERT_NE(started, None) << "Finish started no Quendrel";
  PressKey(started, "Escape");
  EXPECT_TRUE(PollUntil(kPatience, [&] { return Ended(); }));
}

INSTANTIATE_TEST_SUITE_P(Setup, SetupAsksWhileItRuns,
                         testing::Values(Answer{"Cancel", false, "Escape"}, Answer{"RetryOnceClosed", true, "Return"}),
                         [](const testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// The uninstaller, from Apps & features, over the running program: after its confirm page it
// asks to close it, and Cancel leaves everything in place.
TEST_F(InstalledQuendrel, TheUninstallerAsksWhileItRunsAndCancelChangesNothing) {
  std::ofstream(kInstalled + "/README.txt") << kOlderReadme;
  const Window window = StartInstalled();
  ASSERT_NE(window, None) << program_->StandardError();
  Program uninstaller(server_.Name(), WineEnvironment(kPrefix), {"wine"}, kInstalled + "/uninstall.exe");
  GoThrough(kUninstallerWindows, {{{"Uninstall Quendrel", "Remove Quendrel from your computer."}, "alt+u"}});
  const Window question = WaitForText(kUninstallerWindows, {kRunningQuestion});
  ASSERT_NE(question, None) << "no question while Quendrel runs";
  PressKey(question, "Escape");
  EXPECT_TRUE(PollUntil(kPatience, [] { return !RunsInPrefix(kUninstallerCopy); })) << "the uninstaller stayed";
  ExpectWholeInstall(windows_, kFolder, kOlderReadme);
  PressKey(window, "Escape");
  EXPECT_EQ(WaitForExit(kPatience), 0) << "the uninstaller disturbed it";
}

}  // namespace
