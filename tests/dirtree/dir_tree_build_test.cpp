// Construction, the drive level and the start position after loading.
#include "dir_tree_fixture.h"

namespace dv::test {
namespace {

TEST_F(DirTreeTest, ConstructionSetsDefaultsAndReadsNoFolder) {
  TDirTree& tree = NewTree();
  EXPECT_TRUE(tree.NotifyChanges());
  // 16 is the directory attribute alone; hidden and system folders add their bits only when
  // chosen.
  EXPECT_EQ(tree.SearchAttr(), 16);
  EXPECT_EQ(tree.Directory(), "");
  EXPECT_FALSE(tree.OpenDrive());
  EXPECT_FALSE(tree.OpenDirectory());
  EXPECT_TRUE(tree.Sort());
  EXPECT_EQ(tree.Attributes(), TAttributeSet{});
  EXPECT_TRUE(tree.ReadOnly());
  EXPECT_EQ(tree.Items().Count(), 0);
  EXPECT_EQ(fs.FindFirstCalls(), 0u);
}

TEST(AttributeSetTest, MembersComeAndGoOneByOneAndGiveTheSearchMask) {
  TAttributeSet set{daHidden, daSystem};
  // 0x10 for directories plus 0x02 for hidden and 0x04 for system. Taking hidden out leaves 0x14.
  EXPECT_EQ(SearchAttrFor(set), 0x16);
  set.Exclude(daHidden);
  EXPECT_FALSE(set.Contains(daHidden));
  EXPECT_TRUE(set.Contains(daSystem));
  EXPECT_EQ(SearchAttrFor(set), 0x14);
  // Excluding a member that is already absent changes nothing, and the calls can be chained.
  set.Exclude(daHidden).Exclude(daSystem);
  EXPECT_TRUE(set.Empty());
  EXPECT_EQ(set.Include(daHidden).Bits(), 1);
  // Bits that belong to no member are dropped, so 0xFF gives the same set as naming both members.
  EXPECT_EQ(TAttributeSet::FromByte(0xFF), (TAttributeSet{daHidden, daSystem}));
}

TEST_F(DirTreeTest, RunTimeLoadShowsOneMarkedNodePerDriveWithoutSearchingAny) {
  TDirTree& tree = LoadTree();
  ASSERT_EQ(tree.Items().TopLevelCount(), 3);
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) {
    const TTreeNode* drive = tree.Items().TopLevelItem(i);
    paths.push_back(DirPathOf(drive));
    // The expand mark is set without looking into the drive: it has a mark but no child nodes
    // until it is expanded.
    EXPECT_TRUE(drive->HasChildren()) << DirPathOf(drive);
    EXPECT_EQ(drive->Count(), 0);
  }
  EXPECT_EQ(paths, (Strings{"A:\\", "C:\\", "D:\\"}));
  EXPECT_EQ(tree.Items().TopLevelItem(1)->Text(), "Local Disk (C:)");
  EXPECT_EQ(tree.Items().TopLevelItem(0)->ImageIndex(), MemoryShell::kRemovableDriveIcon);
  EXPECT_EQ(tree.Items().TopLevelItem(1)->ImageIndex(), MemoryShell::kFixedDriveIcon);
  // Not even the drive without a medium is touched.
  EXPECT_EQ(fs.FindFirstCalls(), 0u);
  EXPECT_EQ(tree.Selected(), nullptr);
  EXPECT_TRUE(reports.empty());
}

// A shell that knows nothing: no names, no icons, no image lists.
class SilentShell final : public Shell {
 public:
  // Clears the caller's structure and returns 0, so that no name or icon left in it can be taken
  // for an answer.
  ImageListHandle GetFileInfo(const std::string&, std::uint32_t, SHFILEINFO& info,
                              unsigned) override {
    info = SHFILEINFO{};
    return 0;
  }
  std::string IconName(int) const override { return {}; }
};

TEST_F(DirTreeTest, WithoutShellNamesNodesAreNamedAfterTheirFolders) {
  SilentShell silent;
  // Replaces the shell only; the null leaves the fixture's file system in place, which the folders
  // found below depend on. It has to exist before the tree loads, because the drive nodes get
  // their texts then.
  const ScopedServices quiet(nullptr, &silent);
  TDirTree& tree = LoadTree();
  EXPECT_EQ(tree.Items().TopLevelItem(1)->Text(), "C:\\");
  Node("C:\\")->Expand();
  // A folder is named by the last part of its path, while a drive has no such part and shows its
  // root.
  EXPECT_EQ(ChildTexts(Node("C:\\")), (Strings{"DATA", "TOOLS"}));
  Node("C:\\TOOLS\\")->Expand();
  EXPECT_EQ(ChildTexts(Node("C:\\TOOLS\\")), (Strings{"BIN", "DOC"}));
}

TEST_F(DirTreeTest, DesignTimeLoadShowsNoNodes) {
  TDirTree& tree = NewTree();
  // Must be set before Loaded, which then adds no drives and ignores the stored OpenDrive.
  tree.SetDesigning(true);
  tree.SetOpenDrive(true);
  tree.Loaded();
  EXPECT_EQ(tree.Items().Count(), 0);
  EXPECT_EQ(tree.Items().TopLevelCount(), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(DirTreeTest, LoadingAgainRebuildsTheDriveLevel) {
  TDirTree& tree = LoadTree();
  Node("C:\\")->Expand();
  // The new drive appears only through the second Loaded. C: is expanded beforehand so that the
  // final count of 4 shows its folders were removed.
  fs.AddDrive('Q', DRIVE_REMOTE);
  tree.Loaded();
  ASSERT_EQ(tree.Items().TopLevelCount(), 4);
  EXPECT_EQ(DirPathOf(tree.Items().TopLevelItem(3)), "Q:\\");
  EXPECT_EQ(tree.Items().Count(), 4);  // the old folders went with their drives
}

// The start position, one row per stored setting.
struct StartRow {
  const char* name;
  const char* preset;  // Directory as stored in the form, or null
  bool open_drive;
  bool open_directory;
  const char* current_dir;  // at the start of loading
  // Counts reports, each of which reaches two slots: 2 here means four recorded entries.
  std::size_t notifications;
  const char* selected;  // null: nothing selected
  const char* current_dir_after;
  const char* directory_after;
  bool open_drive_after;
};

class StartPositionTest : public DirTreeTest, public ::testing::WithParamInterface<StartRow> {};

TEST_P(StartPositionTest, SelectsExpandsAndReports) {
  const StartRow& row = GetParam();
  fs.SetCurrentDirectory(row.current_dir);
  // The callback sets the properties as a stored form would, before the tree is loaded; the
  // current folder has to be in place by then as well.
  TDirTree& tree = LoadTree([&row](TDirTree& t) {
    // Stored order: Directory, OpenDrive, OpenDirectory.
    if (row.preset != nullptr) t.SetDirectory(row.preset);
    if (row.open_drive) t.SetOpenDrive(true);
    if (row.open_directory) t.SetOpenDirectory(true);
  });

  // Each report goes to both slots, OnDirChange first, with the selected path.
  ASSERT_EQ(reports.size(), 2 * row.notifications);
  // Even entries belong to OnDirChange and odd ones to OnDirChangeLink. A row without a selection
  // must have 0 notifications, since the loop would otherwise compare a path with a null pointer.
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].slot, i % 2 == 0 ? "OnDirChange" : "OnDirChangeLink");
    EXPECT_EQ(reports[i].changed_dir, row.selected);
    EXPECT_EQ(reports[i].directory, row.selected);
  }
  if (row.selected == nullptr) {
    EXPECT_EQ(tree.Selected(), nullptr);
  } else {
    ASSERT_NE(tree.Selected(), nullptr);
    EXPECT_EQ(SelectedPath(), row.selected);
    // The start folder is opened as well as selected, so its sub-folders are already read.
    EXPECT_TRUE(tree.Selected()->Expanded());
  }
  EXPECT_EQ(fs.GetCurrentDirectory(), row.current_dir_after);
  EXPECT_EQ(tree.Directory(), row.directory_after);
  EXPECT_EQ(tree.OpenDrive(), row.open_drive_after);
  EXPECT_TRUE(tree.NotifyChanges());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StartPositionTest,
    ::testing::Values(
        StartRow{"OpenDirectory", nullptr, false, true, "C:\\TOOLS\\BIN", 2, "C:\\TOOLS\\BIN\\",
                 "C:\\TOOLS\\BIN", "C:\\TOOLS\\BIN\\", false},
        StartRow{"OpenDrive", nullptr, true, false, "C:\\TOOLS", 3, "C:\\", "C:\\", "C:\\", false},
        StartRow{"OpenDriveOnD", nullptr, true, false, "D:\\DATA\\SUB", 3, "D:\\", "D:\\", "D:\\",
                 false},
        StartRow{"PresetDirectory", "C:\\TOOLS", false, false, "D:\\DATA", 2, "C:\\TOOLS\\",
                 "C:\\TOOLS", "C:\\TOOLS\\", false},
        StartRow{"None", nullptr, false, false, "C:\\TOOLS", 0, nullptr, "C:\\TOOLS", "", false},
        // The preset equals the root, so OpenDrive's assignment changes nothing
        // and leaves the flag set; nothing is located.
        StartRow{"OpenDriveWithRootPreset", "C:\\", true, false, "C:\\", 0, nullptr, "C:\\", "C:\\",
                 true},
        // The one assigned last wins.
        StartRow{"OpenDriveThenOpenDirectory", nullptr, true, true, "C:\\TOOLS", 2, "C:\\TOOLS\\",
                 "C:\\TOOLS", "C:\\TOOLS\\", false}),
    [](const auto& info) { return std::string(info.param.name); });

// OpenDrive needs a drive letter to find its node, and a path on a share has none. The exception
// leaves the loading itself.
TEST_F(DirTreeTest, OpenDriveRejectsACurrentFolderWithoutDriveLetter) {
  fs.AddShare("\\\\SERVER\\SHARE");
  fs.AddFolder("\\\\SERVER\\SHARE\\DIR");
  // 0 is the success code; without this check a failed change would leave a folder with a drive
  // letter and the test would prove nothing.
  ASSERT_EQ(fs.SetCurrentDirectory("\\\\SERVER\\SHARE\\DIR"), 0u);
  try {
    LoadTree([](TDirTree& t) { t.SetOpenDrive(true); });
    FAIL() << "no ENoValidDir";
  } catch (const ENoValidDir& e) {
    EXPECT_EQ(e.Message(), "Directory not valid !!!");
  }
  // The failure comes before anything is selected, so no handler hears of a folder.
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Tree().Items().TopLevelCount(), 3);  // the drives were added before
}

}  // namespace
}  // namespace dv::test
