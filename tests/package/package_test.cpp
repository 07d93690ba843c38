// The Debian package, made by CPack from this build tree and looked at as dpkg, lintian, a
// desktop and a user starting the installed program would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/png_image.h"
#include "tests/support/program.h"
#include "tests/support/x_server.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;
using testing::AnyOf;
using testing::Eq;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
namespace fs = std::filesystem;

// Generous: a busy machine starts and ends the program slowly.
constexpr auto kPatience = 30s;

const std::string kLibrary = "/usr/lib/" QUENDREL_MULTIARCH "/quendrel/libNewton.so";
const std::string kDesktopEntry = "/usr/share/applications/quendrel.desktop";
const std::string kBitmapIcon = "/usr/share/icons/hicolor/48x48/apps/quendrel.png";
const std::string kScalableIcon = "/usr/share/icons/hicolor/scalable/apps/quendrel.svg";
const std::string kManualPage = "/usr/share/man/man1/quendrel.1.gz";
const std::string kChangelog = "/usr/share/doc/quendrel/changelog.gz";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\n");
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// The package that installed a library file; empty when none did. The loader may name it
// through /lib or a symbolic link while dpkg knows it under /usr/lib, or the other way round.
std::string OwningPackage(const std::string& path) {
  std::vector<std::string> candidates{path, fs::canonical(path).string()};
  for (size_t i = 0, n = candidates.size(); i < n; ++i) {
    const std::string& candidate = candidates[i];
    candidates.push_back(candidate.starts_with("/usr/") ? candidate.substr(4) : "/usr" + candidate);
  }
  for (const std::string& candidate : candidates) {
    const CommandResult owner = Shell("dpkg -S '" + candidate + "' 2>/dev/null");
    if (owner.status == 0) return owner.output.substr(0, owner.output.find(':'));
  }
  return "";
}

// The package names a Depends field allows, alternatives included.
std::set<std::string> DependedOn(const std::string& field) {
  std::set<std::string> names;
  std::stringstream stream(field);
  for (std::string item; std::getline(stream, item, ',');) {
    std::stringstream alternatives(item);
    for (std::string alternative; std::getline(alternatives, alternative, '|');) {
      std::istringstream words(alternative);
      std::string name;
      words >> name;
      names.insert(name);
    }
  }
  return names;
}

std::map<std::string, std::string> DesktopEntryKeys(const std::string& path) {
  std::map<std::string, std::string> keys;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);)
    if (const size_t equals = line.find('='); equals != std::string::npos)
      keys[line.substr(0, equals)] = line.substr(equals + 1);
  return keys;
}

// hardening-check's verdict on each of its checks of one binary, and the functions it found
// called without their checked variants.
struct Hardening {
  std::map<std::string, std::string> verdicts;
  std::set<std::string> unprotected;
};

Hardening CheckHardening(const std::string& binary) {
  Hardening hardening;
  //  Stack protected: yes
  //  Fortify Source functions: no, only unprotected functions found!
  //  \tunprotected: memmove
  for (const std::string& line : Lines(Shell("hardening-check --verbose " + binary + " 2>&1").output)) {
    const size_t colon = line.find(": ");
    if (line.starts_with("\tunprotected: "))
      hardening.unprotected.insert(line.substr(colon + 2));
    else if (line.starts_with(" ") && colon != std::string::npos)
      hardening.verdicts[line.substr(1, colon - 1)] = line.substr(colon + 2);
  }
  return hardening;
}

// The linker marks a binary ready for control-flow enforcement only when every object in it
// is. Debian 12 builds the C library's start files (crti.o, ...) without the marking, so
// there no program carries it, whatever it was compiled with.
bool StartFilesMarkedForControlFlowEnforcement() {
  const std::string startFile = Trimmed(Shell(QUENDREL_CXX " -print-file-name=crti.o").output);
  return Shell("readelf -n " + startFile).output.find("x86 feature: IBT, SHSTK") != std::string::npos;
}

// The first instruction of a function, found by its symbol: "endbr64" where the compiler
// marked the function as a target of indirect calls. nm's options choose the symbol table.
std::string FirstInstruction(const std::string& binary, const std::string& symbols, const std::string& function) {
  std::string address;
  for (const std::string& line : Lines(Shell("nm --defined-only " + symbols + " " + binary).output)) {
    std::istringstream fields(line);
    std::string value, type, name;
    if (fields >> value >> type >> name && name == function) address = value;
  }
  if (address.empty()) return "(no symbol " + function + ")";
  const uint64_t start = std::stoull(address, nullptr, 16);
  const std::string listing = Shell("objdump -d --no-show-raw-insn --start-address=" + std::to_string(start) +
                                    " --stop-address=" + std::to_string(start + 16) + " " + binary).output;
  std::smatch match;
  const std::regex instruction(R"(\n\s*[0-9a-f]+:\s+(\S+))");
  return std::regex_search(listing, match, instruction) ? match[1].str() : "(nothing at " + address + ")";
}

class Package : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/quendrel-package-XXXXXX";
    directory_ = mkdtemp(pattern);
    made_ = Shell(std::string(QUENDREL_CPACK " --config " QUENDREL_CPACK_CONFIG " -B ") + directory_ + " 2>&1");
    architecture_ = Trimmed(Shell("dpkg --print-architecture").output);
    deb_ = directory_ + "/quendrel_" QUENDREL_VERSION "_" + architecture_ + ".deb";
    root_ = directory_ + "/root";
    Shell("dpkg-deb -x " + deb_ + " " + root_);
  }
  static void TearDownTestSuite() { fs::remove_all(directory_); }

  void SetUp() override { ASSERT_TRUE(fs::exists(deb_)) << "CPack made no " << deb_ << ":\n" << made_.output; }

  static std::string Field(const std::string& name) {
    return Trimmed(Shell("dpkg-deb -f " + deb_ + " " + name).output);
  }

  // lintian takes a while: one run serves every test of what it says, info tags included.
  static const CommandResult& Lintian() {
    static const CommandResult lintian = Shell("lintian --pedantic -I " + deb_ + " 2>/dev/null");
    return lintian;
  }

  static inline std::string directory_, architecture_, deb_, root_;
  static inline CommandResult made_;
};

TEST_F(Package, HoldsTheProgramItsLibraryAndItsDesktopFilesAllOwnedByRoot) {
  std::map<std::string, std::string> files;  // path: mode
  for (const std::string& line : Lines(Shell("dpkg-deb -c " + deb_).output)) {
    // drwxr-xr-x root/root 0 2026-12-15 09:49 ./usr/bin/
    std::istringstream fields(line);
    std::string mode, owner, size, date, time, path;
    fields >> mode >> owner >> size >> date >> time >> path;
    EXPECT_EQ(owner, "root/root") << path;
    if (mode.starts_with('d'))
      EXPECT_EQ(mode, "drwxr-xr-x") << path;
    else
      files[path.substr(1)] = mode;
  }
  const std::string file = "-rw-r--r--";
  const std::map<std::string, std::string> expected{
      {"/usr/bin/quendrel", "-rwxr-xr-x"}, {kLibrary, file},     {kDesktopEntry, file},
      {kBitmapIcon, file},                 {kScalableIcon, file}, {kManualPage, file},
      {kChangelog, file},                  {"/usr/share/doc/quendrel/copyright", file}};
  EXPECT_EQ(files, expected);
}

TEST_F(Package, ControlFieldsNameThisReleaseAndDescribeIt) {
  EXPECT_EQ(Field("Package"), "quendrel");
  EXPECT_EQ(Field("Version"), QUENDREL_VERSION);
  EXPECT_EQ(Field("Architecture"), architecture_);
  EXPECT_FALSE(Field("Section").empty());
  EXPECT_THAT(Field("Maintainer"), testing::MatchesRegex(".+ <[^@ ]+@[^@ ]+\\.[a-z]+>"));
  EXPECT_GE(Lines(Field("Description")).size(), 3u) << "a synopsis and a long description";
}

TEST_F(Package, DependsOnThePackageOfEveryLinkedLibraryAndOnWhatIsOpenedAtRunTime) {
  const std::set<std::string> depends = DependedOn(Field("Depends"));
  for (const char* opened : {"libgl1", "libglu1-mesa", "fonts-dejavu-core"})
    EXPECT_TRUE(depends.contains(opened)) << opened;
  for (const std::string& name : depends) EXPECT_FALSE(name.ends_with("-dev")) << name;

  // The libraries each binary names itself, found where the loader finds them.
  // ldd names the dynamic loader by its path alone: a library that holds thread-local data
  // needs it by name.
  const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[(\S+)\])"),
      resolved(R"(^\s*(\S+) => (\S+) \()"), loader(R"(^\s*((\S*/)?(ld-linux\S+)) \()");
  for (const std::string& binary : {root_ + "/usr/bin/quendrel", root_ + kLibrary}) {
    std::set<std::string> names;
    const std::string dynamic = Shell("readelf -d " + binary).output;
    for (auto it = std::sregex_iterator(dynamic.begin(), dynamic.end(), needed); it != std::sregex_iterator(); ++it)
      names.insert((*it)[1]);
    names.erase("libNewton.so");  // in the package itself
    ASSERT_FALSE(names.empty()) << binary;
    const CommandResult libraries = Shell("ldd " + binary);
    ASSERT_EQ(libraries.status, 0) << binary;
    for (const std::string& line : Lines(libraries.output)) {
      std::smatch match;
      std::string name, path;
      if (std::regex_search(line, match, resolved)) {
        name = match[1];
        path = match[2];
      } else if (std::regex_search(line, match, loader)) {
        name = match[3];
        path = match[1];
      }
      if (name.empty() || !names.erase(name)) continue;
      const std::string owner = OwningPackage(path);
      ASSERT_FALSE(owner.empty()) << path << " belongs to no package";
      EXPECT_TRUE(depends.contains(owner)) << name << " comes from " << owner;
    }
    EXPECT_THAT(names, testing::IsEmpty()) << "not found by the loader";
  }
}

TEST_F(Package, InstalledProgramRunsFromAnyDirectoryAndItsWindowMatchesTheDesktopEntry) {
  // Neither the installed nor the built program looks anywhere but beside itself: an empty
  // entry would be the working directory.
  const std::string program = root_ + "/usr/bin/quendrel";
  std::smatch match;
  for (const std::string& binary : {program, std::string(ProgramPath())}) {
    const std::string dynamic = Shell("readelf -d " + binary).output;
    ASSERT_TRUE(std::regex_search(dynamic, match, std::regex(R"(\(RUNPATH\)\s+Library runpath: \[(.*)\])"))) << binary;
    const std::string runpath = match[1];
    std::vector<std::string> elsewhere;
    for (size_t start = 0, end; start <= runpath.size(); start = end + 1) {
      end = std::min(runpath.find(':', start), runpath.size());
      const std::string entry = runpath.substr(start, end - start);
      if (!entry.starts_with("$ORIGIN")) elsewhere.push_back(entry);
    }
    EXPECT_THAT(elsewhere, testing::IsEmpty()) << binary << ": RUNPATH " << runpath;
  }
  const CommandResult libraries = Shell("cd / && ldd " + program);
  ASSERT_TRUE(std::regex_search(libraries.output, match, std::regex(R"(libNewton\.so => (\S+))")));
  EXPECT_EQ(fs::weakly_canonical(match[1].str()), fs::canonical(root_ + kLibrary));

  std::map<std::string, std::string> entry = DesktopEntryKeys(root_ + kDesktopEntry);
  EXPECT_EQ(entry["Exec"], "quendrel");
  EXPECT_EQ(entry["Icon"], "quendrel");
  ASSERT_FALSE(entry["StartupWMClass"].empty());

  XServer server;
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  Display* observer = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(observer, nullptr);
  Program started(server.Name(), {}, {"sh", "-c", "cd / && exec \"$0\""}, program);
  const Window window = WaitForWindow(observer, entry["StartupWMClass"], kPatience);
  const bool focused = window != None && WaitForFocus(observer, window, kPatience);
  XCloseDisplay(observer);
  ASSERT_NE(window, None) << "no window of class " << entry["StartupWMClass"] << "\n" << started.StandardError();
  ASSERT_TRUE(focused);
  RunOn(server.Name(), "xdotool key Escape");
  EXPECT_EQ(started.WaitForExit(kPatience), 0) << started.StandardError();
}

TEST_F(Package, DesktopEntryPassesTheValidator) {
  const CommandResult validated = Shell("desktop-file-validate " + root_ + kDesktopEntry + " 2>&1");
  EXPECT_EQ(validated.status, 0);
  EXPECT_EQ(validated.output, "");
}

TEST_F(Package, ScalableAndBitmapIconsShowTheSamePicture) {
  const Image bitmap = ReadPng(root_ + kBitmapIcon);
  ASSERT_EQ(bitmap.width, 48);
  ASSERT_EQ(bitmap.height, 48);
  const std::string rendered = directory_ + "/scalable-at-48.png";
  ASSERT_EQ(Shell("rsvg-convert -w 48 -h 48 -o " + rendered + " " + root_ + kScalableIcon).status, 0);
  const Image scalable = ReadPng(rendered);
  ASSERT_EQ(scalable.pixels.size(), bitmap.pixels.size());

  // Two rasterisers smooth the edges of a line differently, but the lines lie in the same places.
  double total = 0;
  int opposite = 0;  // black in one, white in the other
  for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
    const int difference = std::abs(int(bitmap.pixels[i] & 0xFF) - int(scalable.pixels[i] & 0xFF));
    total += difference;
    if (difference > 128) ++opposite;
  }
  EXPECT_LT(total / bitmap.pixels.size(), 4.0);
  EXPECT_LE(opposite, 5);
}

TEST_F(Package, ManualPageRendersWithoutWarningsAndNamesThisVersion) {
  const std::string man = "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + root_ + kManualPage;
  EXPECT_EQ(Shell(man + " 2>&1 >/dev/null").output, "");
  EXPECT_THAT(Shell(man + " 2>/dev/null").output, HasSubstr("Quendrel " QUENDREL_VERSION));
}

TEST_F(Package, ChangelogIsADebianChangelogOfThisVersion) {
  const CommandResult version = Shell("zcat " + root_ + kChangelog + " | dpkg-parsechangelog -l - -S Version 2>&1");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(Trimmed(version.output), QUENDREL_VERSION);
}

TEST_F(Package, LintianFindsNoErrorsAndNoWarnings) {
  const CommandResult& lintian = Lintian();
  EXPECT_EQ(lintian.status, 0) << lintian.output;
  for (const std::string& line : Lines(lintian.output))
    EXPECT_FALSE(line.starts_with("E:") || line.starts_with("W:")) << line;
}

TEST_F(Package, LintianFindsNoHardeningMissing) {
  const CommandResult& lintian = Lintian();
  ASSERT_EQ(lintian.status, 0) << lintian.output;
  for (const std::string& line : Lines(lintian.output)) EXPECT_THAT(line, Not(HasSubstr(" hardening-")));
}

TEST_F(Package, InstalledBinariesHaveTheHardeningOfADebianPackage) {
  // memcpy, memmove and memset with lengths known only at run time have no checked variant
  // to call: hardening-check counts them as unprotected all the same, where lintian leaves
  // them out. The physics library calls nothing else it could check.
  const std::set<std::string> uncheckable{"memcpy", "memmove", "memset"};
  const bool marked = StartFilesMarkedForControlFlowEnforcement();
  const std::string program = root_ + "/usr/bin/quendrel", library = root_ + kLibrary;
  for (const std::string& binary : {program, library}) {
    SCOPED_TRACE(binary);
    Hardening hardening = CheckHardening(binary);
    EXPECT_EQ(hardening.verdicts["Stack protected"], "yes");
    EXPECT_EQ(hardening.verdicts["Read-only relocations"], "yes");
    EXPECT_EQ(hardening.verdicts["Immediate binding"], "yes");
    const std::string& fortify = hardening.verdicts["Fortify Source functions"];
    if (binary == program) {
      // It formats its messages into buffers: there are calls with checked variants to find.
      EXPECT_THAT(fortify, StartsWith("yes"));
    } else if (fortify.starts_with("no, only unprotected functions found")) {
      EXPECT_TRUE(std::includes(uncheckable.begin(), uncheckable.end(), hardening.unprotected.begin(),
                                hardening.unprotected.end()))
          << "unprotected: " << testing::PrintToString(hardening.unprotected);
    } else {
      EXPECT_THAT(fortify, AnyOf(StartsWith("yes"), Eq("unknown, no protectable libc functions used")));
    }
    if (marked) {
      EXPECT_EQ(hardening.verdicts["Control flow integrity"], "yes");
    }
  }
  if (marked) return;
  // Without the marking, the code itself shows it was compiled for control-flow enforcement:
  // every function that may be called indirectly starts with an end-branch instruction. The
  // installed program is stripped, so the program is read before it was.
  EXPECT_EQ(FirstInstruction(ProgramPath(), "", "main"), "endbr64");
  std::istringstream exports(Shell("nm -D --defined-only --format=just-symbols " + library).output);
  int checked = 0;
  for (std::string function; exports >> function; ++checked)
    EXPECT_EQ(FirstInstruction(library, "-D", function), "endbr64") << function;
  EXPECT_GT(checked, 10) << "the library's exports";
}

}  // namespace
