// The in-memory shell's names and icons, and the settable locale.
#include "platform/memory/MemoryShell.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/memory/MemoryLocale.h"
#include "platform/memory_volumes.h"
#include "platform/services/Services.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

// Checks what shell queries return for paths on the small test machine, and when a changed
// thousand separator takes effect. The fixture builds a file system in memory and registers it
// together with the shell through ScopedServices. Most shell tests then query through a helper
// that returns the filled record and leaves the image list handle in a fixture member. The locale
// test stands apart and installs only a locale, for the length of an inner block.
constexpr unsigned kAll = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME | SHGFI_TYPENAME;

class MemoryShellTest : public testing::Test {
 protected:
  // Adds the names that Build lacks: a mixed-case extension, a program and a name whose only dot
  // comes first.
  MemoryShellTest() {
    test::Build(fs);
    fs.AddFile("C:\\DATA\\UNIT1.PAS");
    fs.AddFile("C:\\DATA\\notes.Txt");
    fs.AddFile("C:\\DATA\\SETUP.EXE");
    fs.AddFile("C:\\DATA\\.profile");
  }

  // Returns the record and keeps the call's own result in handle, so a test must check handle
  // before its next Info call overwrites it.
  SHFILEINFO Info(const std::string& path, unsigned flags = kAll, std::uint32_t attributes = 0) {
    SHFILEINFO info;
    handle = shell.GetFileInfo(path, attributes, info, flags);
    return info;
  }

  // Declaration order matters: services holds pointers to fs and shell, so it comes after them and
  // is destroyed first.
  MemoryFileSystem fs;
  MemoryShell shell;
  ScopedServices services{&fs, &shell};
  ImageListHandle handle = 0;
};

struct NameCase {
  const char* path;
  const char* display;
  const char* type;
  int icon;
};

TEST_F(MemoryShellTest, NamesAndIconsByKind) {
  // The label is set with a small letter and must still show for "E:\\". The unlabelled drives
  // fall back to "Local Disk".
  shell.SetLabel('e', "CDROM");
  // The relative "SUB" is a folder because Build makes D:\WORK current and creates SUB there.
  // GONE.doc does not exist, so its type can only come from the name: "doc" gives "DOC File".
  const NameCase cases[] = {
      {"C:\\", "Local Disk (C:)", "Local Disk", MemoryShell::kFixedDriveIcon},
      {"c:\\", "Local Disk (C:)", "Local Disk", MemoryShell::kFixedDriveIcon},
      {"A:\\", "Local Disk (A:)", "Removable Disk", MemoryShell::kRemovableDriveIcon},
      {"E:\\", "CDROM (E:)", "CD Drive", MemoryShell::kCdDriveIcon},
      {"\\\\SERVER\\SHARE\\", "SHARE", "Network Drive", MemoryShell::kNetworkDriveIcon},
      {"C:\\DATA", "DATA", "File Folder", MemoryShell::kFolderIcon},
      {"C:\\DATA\\SUB\\", "SUB", "File Folder", MemoryShell::kFolderIcon},
      {"C:\\DATA\\.", "DATA", "File Folder", MemoryShell::kFolderIcon},
      {"C:\\DATA\\FILE.TXT", "FILE.TXT", "Text Document", MemoryShell::kTextIcon},
      {"C:\\DATA\\notes.Txt", "notes.Txt", "Text Document", MemoryShell::kTextIcon},
      {"C:\\DATA\\UNIT1.PAS", "UNIT1.PAS", "PAS File", MemoryShell::kFileIcon},
      {"C:\\DATA\\SETUP.EXE", "SETUP.EXE", "EXE File", MemoryShell::kProgramIcon},
      {"C:\\DATA\\README", "README", "File", MemoryShell::kFileIcon},
      {"C:\\DATA\\.profile", ".profile", "PROFILE File", MemoryShell::kFileIcon},
      {"SUB", "SUB", "File Folder", MemoryShell::kFolderIcon},                 // relative
      {"C:\\DATA\\GONE.doc", "GONE.doc", "DOC File", MemoryShell::kFileIcon},  // not there
  };
  for (const NameCase& c : cases) {
    const SHFILEINFO info = Info(c.path);
    EXPECT_EQ(info.szDisplayName, c.display) << c.path;
    EXPECT_EQ(info.szTypeName, c.type) << c.path;
    EXPECT_EQ(info.iIcon, c.icon) << c.path;
    EXPECT_EQ(handle, SYSTEM_SMALL_IMAGES) << c.path;
  }
}

TEST_F(MemoryShellTest, FlagsChooseWhatIsFilledAndWhichListComesBack) {
  // Without SHGFI_SMALLICON the large list comes back, and the texts not asked for stay empty.
  SHFILEINFO info = Info("C:\\DATA", SHGFI_SYSICONINDEX | SHGFI_OPENICON);
  EXPECT_EQ(info.iIcon, MemoryShell::kFolderOpenIcon);
  EXPECT_EQ(handle, SYSTEM_LARGE_IMAGES);
  EXPECT_EQ(info.szDisplayName, "");
  EXPECT_EQ(info.szTypeName, "");

  // No icon index is requested, so iIcon stays 0, yet a list handle is still returned.
  info = Info("C:\\DATA\\FILE.TXT", SHGFI_TYPENAME);
  EXPECT_EQ(info.szTypeName, "Text Document");
  EXPECT_EQ(info.iIcon, 0);
  EXPECT_NE(handle, 0u);

  // The directory attribute makes a folder of any path.
  EXPECT_EQ(Info("C:\\NEW", kAll, FILE_ATTRIBUTE_DIRECTORY).szTypeName, "File Folder");
}

TEST_F(MemoryShellTest, AnEmptyPathAsksOnlyForTheList) {
  SHFILEINFO info;
  // 42 is a marker: it survives only if a query with an empty path leaves the record untouched.
  info.iIcon = 42;
  EXPECT_EQ(shell.GetFileInfo("", 0, info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
            SYSTEM_SMALL_IMAGES);
  EXPECT_EQ(shell.GetFileInfo("", 0, info, SHGFI_SYSICONINDEX), SYSTEM_LARGE_IMAGES);
  EXPECT_EQ(info.iIcon, 42);
}

TEST_F(MemoryShellTest, WithoutImageListsTheQueryReturnsZero) {
  shell.SetNoImageLists(true);
  // A zero handle does not mean an empty record; the type name is still filled in.
  EXPECT_EQ(Info("C:\\DATA\\FILE.TXT").szTypeName, "Text Document");
  EXPECT_EQ(handle, 0u);
  SHFILEINFO info;
  EXPECT_EQ(shell.GetFileInfo("", 0, info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON), 0u);
}

TEST_F(MemoryShellTest, LongExtensionsAreCutToTheTypeNameField) {
  // The full type name would be 100 letters plus " File", 105 characters, of which 80 remain.
  const std::string ext(100, 'x');
  fs.AddFile("C:\\DATA\\F." + ext);
  EXPECT_EQ(Info("C:\\DATA\\F." + ext).szTypeName.size(), 80u);
}

TEST_F(MemoryShellTest, EveryIconIndexHasItsOwnThemeName) {
  // The set drops duplicates, so its size equals kIconCount only if no two indexes share a name.
  std::set<std::string> names;
  for (int i = 0; i < MemoryShell::kIconCount; ++i) {
    EXPECT_FALSE(shell.IconName(i).empty()) << i;
    names.insert(shell.IconName(i));
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(MemoryShell::kIconCount));
  EXPECT_EQ(shell.IconName(MemoryShell::kFolderIcon), "folder");
  EXPECT_EQ(shell.IconName(MemoryShell::kTextIcon), "text-plain");
  EXPECT_EQ(shell.IconName(MemoryShell::kIconCount), "");
  EXPECT_EQ(shell.IconName(-1), "");
}

TEST_F(MemoryShellTest, CountsItsCalls) {
  // Only the difference is checked, so the test does not depend on earlier calls. The empty path
  // counts too.
  const std::size_t before = shell.Calls();
  Info("C:\\");
  Info("");
  EXPECT_EQ(shell.Calls(), before + 2);
}

TEST(MemoryLocale, ItsSeparatorIsTheOneInUseOnceAnnounced) {
  // Declared outside the block so that it outlives the services that point to it.
  MemoryLocale locale('.');
  {
    ScopedServices services(nullptr, nullptr, &locale);
    EXPECT_EQ(ThousandSeparator(), '.');
    // The new separator is not seen until LocaleSettingsChanged; until then the previous '.' stays
    // in use.
    locale.SetThousandSeparator(' ');
    EXPECT_EQ(ThousandSeparator(), '.');
    LocaleSettingsChanged();
    EXPECT_EQ(ThousandSeparator(), ' ');
    locale.SetThousandSeparator(0);  // none readable
    LocaleSettingsChanged();
    EXPECT_EQ(ThousandSeparator(), ',');
  }
  EXPECT_EQ(ThousandSeparator(), ',');  // back to the C locale's default
}

}  // namespace
}  // namespace dv
