// The manifest quendrel.exe carries, read as Windows reads it: resource 1 of the manifest type,
// which the system accepts as the program's activation context, dependency and all.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/system_api.h"
#include "tests/support/table_case.h"

namespace {

// quendrel.exe lies beside this test in the build.
std::string ProgramPath() {
  char path[MAX_PATH];
  const std::string test(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  return test.substr(0, test.find_last_of('\\') + 1) + "quendrel.exe";
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
  reinterpret_cast<std::vector<std::string>*>(names)->push_back(
      IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name));
  return TRUE;
}

class ProgramManifest : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << ProgramPath() << ": error " << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The text of the program's one manifest; empty when it has none.
  std::string Manifest() {
    const HRSRC resource = FindResourceA(module_, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    if (resource == nullptr) return "";
    const HGLOBAL loaded = LoadResource(module_, resource);
    const char* text = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return text != nullptr ? std::string(text, SizeofResource(module_, resource)) : "";
  }

  HMODULE module_ = nullptr;
};

TEST_F(ProgramManifest, IsTheOneManifestResourceAndTheSystemAcceptsIt) {
  std::vector<std::string> names;
  EnumResourceNamesA(module_, RT_MANIFEST, CollectName, reinterpret_cast<LONG_PTR>(&names));
  EXPECT_EQ(names, std::vector<std::string>{"1"}) << "the manifest a process starts with is resource 1";

  const std::string path = ProgramPath();
  ACTCTXA request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = path.c_str();
  request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
  const HANDLE context = CreateActCtxA(&request);
  EXPECT_NE(context, INVALID_HANDLE_VALUE) << "the system refuses the manifest: error " << GetLastError();
  if (context != INVALID_HANDLE_VALUE) ReleaseActCtx(context);
}

struct Declaration : TableCase {
  const char* pattern;  // an element of the manifest, as a regular expression
};

class ManifestDeclares : public ProgramManifest, public testing::WithParamInterface<Declaration> {};

TEST_P(ManifestDeclares, Element) {
  const std::string manifest = Manifest();
  ASSERT_FALSE(manifest.empty()) << "no manifest in " << ProgramPath();
  EXPECT_TRUE(std::regex_search(manifest, std::regex(GetParam().pattern))) << GetParam().pattern << "\n" << manifest;
}

// Attribute values in double quotes; space, where XML allows it, of any kind.
INSTANTIATE_TEST_SUITE_P(
    Quendrel, ManifestDeclares,
    testing::Values(
        // Version 6 of the common controls: the error box takes the system's theme.
        Declaration{"CommonControls6",
                    "<dependentAssembly>\\s*<assemblyIdentity\\s+type=\"win32\"\\s+name=\"Microsoft\\.Windows\\.Common-"
                    "Controls\"\\s+version=\"6\\.0\\.0\\.0\"\\s+processorArchitecture=\"\\*\"\\s+publicKeyToken="
                    "\"6595b64144ccf1df\"\\s+language=\"\\*\"\\s*/>\\s*</dependentAssembly>"},
        Declaration{"Windows7", "<supportedOS Id=\"\\{35138b9a-5d96-4fbd-8e2d-a2440225f93a\\}\"/>"},
        Declaration{"Windows8", "<supportedOS Id=\"\\{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38\\}\"/>"},
        Declaration{"Windows81", "<supportedOS Id=\"\\{1f676c76-80e1-4239-95bb-83d0f6d0da78\\}\"/>"},
        Declaration{"Windows10And11", "<supportedOS Id=\"\\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\\}\"/>"},
        // Started with the user's own rights: Windows never asks for an administrator.
        Declaration{"AsInvoker",
                    "<trustInfo xmlns=\"urn:schemas-microsoft-com:asm\\.v3\">\\s*<security>\\s*<requestedPrivileges>"
                    "\\s*<requestedExecutionLevel\\s+level=\"asInvoker\"\\s+uiAccess=\"false\"\\s*/>"},
        // Per monitor, version 2, where Windows knows it, else per monitor ...
        Declaration{"PerMonitorV2",
                    "<dpiAwareness xmlns=\"http://schemas\\.microsoft\\.com/SMI/2016/WindowsSettings\">PerMonitorV2, "
                    "PerMonitor</dpiAwareness>"},
        // ... and for Windows before 10 (1607): per monitor on 8.1, the system's DPI before.
        Declaration{"PerMonitorOnOlderWindows",
                    "<dpiAware xmlns=\"http://schemas\\.microsoft\\.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>"}),
    CaseName);

}  // namespace
