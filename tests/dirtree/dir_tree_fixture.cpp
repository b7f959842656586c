/*
 * Sets up the in-memory drives and folders that the tree tests share, and makes trees whose
 * notifications are recorded in reports and selections. The constructor fills the volumes, NewTree
 * attaches the recording handlers, and LoadTree adds the loading sequence on top of it. The node
 * and path helpers read tree_ without checking it, so a test has to call NewTree or LoadTree
 * first.
 */
#include "dir_tree_fixture.h"

namespace dv::test {

void PrintTo(const Report& report, std::ostream* os) {
  *os << report.slot << "(" << report.changed_dir << ") with Directory " << report.directory;
}

TAttributeSet MakeAttributes(bool hidden, bool system) {
  TAttributeSet set{};
  if (hidden) set.Include(daHidden);
  if (system) set.Include(daSystem);
  return set;
}

DirTreeTest::DirTreeTest() : services(&fs, &shell) {
  fs.AddDrive('A', DRIVE_REMOVABLE, false);
  fs.AddDrive('C', DRIVE_FIXED);
  fs.AddDrive('D', DRIVE_FIXED);
  fs.AddFolder("C:\\TOOLS\\BIN\\X");
  fs.AddFolder("C:\\TOOLS\\DOC");
  fs.AddFolder("C:\\DATA");
  fs.AddFile("C:\\README.TXT", 10);
  fs.AddFolder("D:\\AAA");
  fs.AddFolder("D:\\DATA\\SUB\\DEEP");
  fs.SetCurrentDirectory("C:\\");
  // Clears what the setup itself caused, such as the SetCurrentDirectory call above, so tests can
  // compare call counts from zero.
  fs.ResetCounters();
}

TDirTree& DirTreeTest::NewTree() {
  // Ends the life of any earlier tree: references and nodes taken from it are invalid after this.
  tree_.reset();
  reports.clear();
  selections.clear();
  tree_ = std::make_unique<TDirTree>(nullptr);
  TDirTree& tree = *tree_;
  tree.OnDirChange = [this](TObject* sender, const std::string& dir) {
    EXPECT_EQ(sender, tree_.get());
    reports.push_back({"OnDirChange", dir, tree_->Directory()});
  };
  tree.OnDirChangeLink = [this](TObject* sender, const std::string& dir) {
    EXPECT_EQ(sender, tree_.get());
    reports.push_back({"OnDirChangeLink", dir, tree_->Directory()});
  };
  tree.OnChange = [this](TObject*, TTreeNode* node) { selections.push_back(DirPathOf(node)); };
  return tree;
}

TDirTree& DirTreeTest::LoadTree(const std::function<void(TDirTree&)>& stored) {
  TDirTree& tree = NewTree();
  tree.SetState(csLoading, true);
  tree.SetState(csReading, true);
  if (stored) stored(tree);
  // Loaded runs with csReading already off, after the stored properties have been applied under
  // both flags.
  tree.SetState(csReading, false);
  tree.Loaded();
  return tree;
}

TTreeNode* DirTreeTest::Node(const std::string& path) {
  // Compares exactly, case and final backslash included. A sub-folder has no node until its parent
  // is read, so looking it up before the expand gives null.
  for (int i = 0; i < tree_->Items().Count(); ++i) {
    TTreeNode* node = tree_->Items().Item(i);
    if (DirPathOf(node) == path) return node;
  }
  return nullptr;
}

std::vector<std::string> DirTreeTest::ChildPaths(const TTreeNode* node) const {
  std::vector<std::string> paths;
  for (int i = 0; i < node->Count(); ++i) paths.push_back(DirPathOf(node->Item(i)));
  return paths;
}

std::vector<std::string> DirTreeTest::ChildTexts(const TTreeNode* node) const {
  std::vector<std::string> texts;
  for (int i = 0; i < node->Count(); ++i) texts.push_back(node->Item(i)->Text());
  return texts;
}

std::string DirTreeTest::SelectedPath() const { return DirPathOf(tree_->Selected()); }

std::vector<std::string> DirTreeTest::ReportedDirs() const {
  std::vector<std::string> dirs;
  for (const Report& r : reports) dirs.push_back(r.changed_dir);
  return dirs;
}

}  // namespace dv::test
