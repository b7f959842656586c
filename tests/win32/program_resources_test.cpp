// The programs carry a manifest (the current common controls and screen
// resolution awareness for the windowed one), the application icon and the
// version information of the project's version.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

#if defined(DIRVIEW_DIRVIEW_EXE) && defined(DIRVIEW_DIRLIST_EXE)

namespace dv {
namespace {

// A program's module, loaded for its resources only.
class ResourceModule {
 public:
  explicit ResourceModule(const char* path)
      : module_(::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~ResourceModule() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  // The bytes of a resource, empty when it is missing.
  std::string Bytes(LPCSTR type, LPCSTR name) const {
    HRSRC found = ::FindResourceA(module_, name, type);
    if (found == nullptr) return {};
    HGLOBAL data = ::LoadResource(module_, found);
    const auto* bytes = static_cast<const char*>(::LockResource(data));
    return bytes != nullptr ? std::string(bytes, ::SizeofResource(module_, found)) : std::string();
  }

 private:
  HMODULE module_;
};

// A text of the version information's first translation.
std::string VersionText(const char* path, const std::string& name) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return {};
  std::vector<char> info(size);
  if (!::GetFileVersionInfoA(path, 0, size, info.data())) return {};
  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translation = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof(Translation))
    return {};
  char key[128];
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", translation->language,
                translation->code_page, name.c_str());
  char* text = nullptr;
  if (!::VerQueryValueA(info.data(), key, reinterpret_cast<void**>(&text), &length)) return {};
  return std::string(text);
}

TEST(ProgramResources, BothProgramsCarryManifestIconAndTheProjectsVersion) {
  for (const char* path : {DIRVIEW_DIRVIEW_EXE, DIRVIEW_DIRLIST_EXE}) {
    SCOPED_TRACE(path);
    const ResourceModule program(path);
    ASSERT_TRUE(program.Loaded());
    const std::string manifest =
        program.Bytes(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1));  // RT_MANIFEST
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
    // Every name on a disk, whatever the user's code page, where the system can.
    EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos);
    EXPECT_FALSE(program.Bytes(MAKEINTRESOURCEA(14), MAKEINTRESOURCEA(1)).empty());  // the icon
    EXPECT_EQ(VersionText(path, "ProductName"), "dirview");
    EXPECT_EQ(VersionText(path, "ProductVersion"), DIRVIEW_VERSION);
    EXPECT_EQ(VersionText(path, "FileVersion"), DIRVIEW_VERSION);
  }
  const ResourceModule dirview(DIRVIEW_DIRVIEW_EXE);
  const std::string manifest = dirview.Bytes(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1));
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos);
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
  EXPECT_EQ(VersionText(DIRVIEW_DIRVIEW_EXE, "OriginalFilename"), "dirview.exe");
}

// The system finds the program's icon, in the small size too.
TEST(ProgramResources, TheSystemTakesTheProgramsIcon) {
  HICON own = nullptr;
  ASSERT_EQ(::ExtractIconExA(DIRVIEW_DIRVIEW_EXE, 0, nullptr, &own, 1), 1u);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(own, &info));
  BITMAP colour{};
  ::GetObjectA(info.hbmColor, sizeof colour, &colour);
  EXPECT_EQ(colour.bmWidth, ::GetSystemMetrics(SM_CXSMICON));
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  ::DestroyIcon(own);
}

}  // namespace
}  // namespace dv

#endif
