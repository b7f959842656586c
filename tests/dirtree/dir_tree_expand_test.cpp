// Lazy expansion: what is read, the expand marks, collapse, sort and the
// hidden and system rules.
#include "dir_tree_fixture.h"

namespace dv::test {
namespace {

TEST_F(DirTreeTest, ExpandingReadsTheFolderAndProbesEachSubFolderOnly) {
  LoadTree();
  TTreeNode* c = Node("C:\\");
  c->Expand();
  EXPECT_EQ(ChildPaths(c), (Strings{"C:\\DATA\\", "C:\\TOOLS\\"}));
  EXPECT_EQ(fs.FindFirstCalls("C:\\"), 1u);
  EXPECT_EQ(fs.FindFirstCalls("C:\\TOOLS"), 1u);
  EXPECT_EQ(fs.FindFirstCalls("C:\\DATA"), 1u);
  EXPECT_EQ(fs.FindFirstCalls("C:\\TOOLS\\BIN"), 0u);  // no grandchild is read
  EXPECT_EQ(fs.FindFirstCalls(), 3u);
  // Each search that was started has been closed again.
  EXPECT_EQ(fs.OpenSearches(), 0u);
  // Marks from the probe: TOOLS holds folders, DATA none.
  EXPECT_TRUE(Node("C:\\TOOLS\\")->HasChildren());
  EXPECT_FALSE(Node("C:\\DATA\\")->HasChildren());
  EXPECT_EQ(Node("C:\\TOOLS\\")->Text(), "TOOLS");
  EXPECT_EQ(Node("C:\\TOOLS\\")->ImageIndex(), MemoryShell::kFolderIcon);
  EXPECT_EQ(Node("C:\\TOOLS\\")->SelectedIndex(), MemoryShell::kFolderOpenIcon);
  // Expanding alone selects nothing and so reports no change of folder.
  EXPECT_TRUE(reports.empty());
  // Back at zero, so each update begun on the nodes during the expansion was also ended.
  EXPECT_EQ(Tree().Items().UpdateCount(), 0);
}

TEST_F(DirTreeTest, ASearchThatFailsMidwayKeepsWhatItDelivered) {
  fs.AddFolder("C:\\MANY\\ONE\\A");
  fs.AddFolder("C:\\MANY\\ONE\\B");
  fs.AddFolder("C:\\MANY\\TWO");
  fs.AddFolder("C:\\MANY\\THREE");
  fs.AddFolder("C:\\LATE\\SUB");
  // ".", ".." and the first sub-folder, then the medium goes.
  fs.FailSearchAfter("C:\\MANY", 3);
  // The limit counts the dot entries too. ONE still delivers A and gets its mark, while LATE, cut
  // off after 2, delivers no real folder and stays unmarked although SUB exists.
  fs.FailSearchAfter("C:\\MANY\\ONE", 3);
  fs.FailSearchAfter("C:\\LATE", 2);
  LoadTree();
  Node("C:\\")->Expand();
  EXPECT_FALSE(Node("C:\\LATE\\")->HasChildren());
  TTreeNode* many = Node("C:\\MANY\\");
  ASSERT_TRUE(many->HasChildren());
  // The probe and the expansion run into the same limit. ONE, delivered before the failure,
  // becomes a node; TWO and THREE are missing, and no exception reaches the caller.
  EXPECT_NO_THROW(many->Expand());
  EXPECT_EQ(ChildTexts(many), (Strings{"ONE"}));
  EXPECT_TRUE(Node("C:\\MANY\\ONE\\")->HasChildren());
  EXPECT_EQ(fs.OpenSearches(), 0u);
  EXPECT_TRUE(reports.empty());
}

TEST_F(DirTreeTest, ExpandingADriveWithoutMediumAddsNothingAndReportsNothing) {
  LoadTree();
  // The drive carries a mark from loading, so a user can try to expand it even with no medium
  // inside.
  TTreeNode* a = Node("A:\\");
  EXPECT_NO_THROW(a->Expand());
  EXPECT_EQ(a->Count(), 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

TEST_F(DirTreeTest, ExpandingAFolderThatCannotBeSearchedAddsNothing) {
  // Only the search inside TOOLS is denied. The folder itself is still listed by its parent, but
  // looks like one without sub-folders.
  fs.DenySearch("C:\\TOOLS");
  LoadTree();
  Node("C:\\")->Expand();
  EXPECT_FALSE(Node("C:\\TOOLS\\")->HasChildren());  // the probe found nothing
  EXPECT_TRUE(reports.empty());
}

TEST_F(DirTreeTest, CollapseDiscardsTheSubtreeAndTheNextExpansionReadsAgain) {
  LoadTree();
  TTreeNode* c = Node("C:\\");
  c->Expand();
  TTreeNode* tools = Node("C:\\TOOLS\\");
  tools->Expand();
  EXPECT_EQ(ChildTexts(tools), (Strings{"BIN", "DOC"}));
  // The selection is placed outside TOOLS so that the collapse does not move it. Selecting reports
  // too, so the records are cleared afterwards.
  Tree().SetSelected(Node("C:\\DATA\\"));
  reports.clear();

  tools->Collapse();
  EXPECT_EQ(tools->Count(), 0);
  EXPECT_FALSE(tools->Expanded());
  // The mark has to survive the removal of the children, or the node could not be expanded again.
  EXPECT_TRUE(tools->HasChildren());
  // The collapse reports the selected node, although the selection stayed.
  EXPECT_EQ(ReportedDirs(), (Strings{"C:\\DATA\\", "C:\\DATA\\"}));
  EXPECT_EQ(reports[0].slot, "OnDirChange");
  EXPECT_EQ(reports[1].slot, "OnDirChangeLink");

  // Added while the node is collapsed: NEW can appear only if the next expansion reads the folder
  // afresh. The counters are reset so that they cover this expansion alone.
  fs.AddFolder("C:\\TOOLS\\NEW");
  fs.ResetCounters();
  tools->Expand();
  EXPECT_EQ(ChildTexts(tools), (Strings{"BIN", "DOC", "NEW"}));
  EXPECT_EQ(fs.FindFirstCalls("C:\\TOOLS"), 1u);
}

TEST_F(DirTreeTest, CollapsingAroundTheSelectionMovesItToTheCollapsedNode) {
  LoadTree();
  Node("C:\\")->Expand();
  Node("C:\\TOOLS\\")->Expand();
  // The selected node lies two levels below the one that collapses and is removed with the
  // subtree, so the selection needs a new place.
  Tree().SetSelected(Node("C:\\TOOLS\\BIN\\"));
  reports.clear();
  Node("C:\\")->Collapse();
  EXPECT_EQ(SelectedPath(), "C:\\");
  // Only the three drive nodes remain.
  EXPECT_EQ(Tree().Items().Count(), 3);
  // Once for the moved selection, once for the collapse itself.
  EXPECT_EQ(ReportedDirs(), (Strings{"C:\\", "C:\\", "C:\\", "C:\\"}));
  EXPECT_EQ(Tree().Directory(), "C:\\");
}

TEST_F(DirTreeTest, ExpandingAnExpandedNodeDoesNotReadItAgain) {
  LoadTree();
  TTreeNode* c = Node("C:\\");
  c->Expand();
  // Leaves the first reading out of the count, so that any search by the second call would show.
  fs.ResetCounters();
  c->Expand();
  EXPECT_EQ(c->Count(), 2);
  EXPECT_EQ(fs.FindFirstCalls(), 0u);
}

// Sort on and off, and a change of Sort applied from the next expansion.
TEST_F(DirTreeTest, SortOrdersChildrenByTextAndOffKeepsTheScanOrder) {
  // The creation order is also the scan order that the test expects with Sort off. It differs from
  // the sorted one, so the two cannot be confused.
  for (const char* name : {"beta", "Alpha", "_x", "gamma"})
    fs.AddFolder(std::string("C:\\MIX\\") + name);
  LoadTree();
  Node("C:\\")->Expand();
  TTreeNode* mix = Node("C:\\MIX\\");
  mix->Expand();
  // In plain byte order "Alpha" (0x41) would come before "_x" (0x5F), so this expectation rules
  // out a comparison by character codes.
  EXPECT_EQ(ChildTexts(mix), (Strings{"_x", "Alpha", "beta", "gamma"}));

  Tree().SetSort(false);
  EXPECT_EQ(ChildTexts(mix), (Strings{"_x", "Alpha", "beta", "gamma"}));  // left as they are
  mix->Collapse();
  mix->Expand();
  EXPECT_EQ(ChildTexts(mix), (Strings{"beta", "Alpha", "_x", "gamma"}));

  Tree().SetSort(true);
  EXPECT_EQ(ChildTexts(mix), (Strings{"beta", "Alpha", "_x", "gamma"}));
  mix->Collapse();
  mix->Expand();
  EXPECT_EQ(ChildTexts(mix), (Strings{"_x", "Alpha", "beta", "gamma"}));
}

// Which folders take part, one row per Attributes value.
struct AttributesRow {
  const char* name;
  bool hidden;
  bool system;
  // 16 for directories, plus 2 when hidden and 4 when system folders are admitted; 22 for both.
  std::int32_t search_attr;
  std::vector<std::string> children;
  bool only_hidden_marked;  // the mark of a folder whose one sub-folder is hidden
};

class AttributesTest : public DirTreeTest, public ::testing::WithParamInterface<AttributesRow> {
 protected:
  // Only the last folder of each path gets the attribute: ONLYHIDDEN itself is plain and appears
  // in each row, while its one child .h is hidden. The file is there to show that files never
  // become nodes.
  void SetUp() override {
    fs.AddFolder("C:\\ATTR\\P");
    fs.AddFolder("C:\\ATTR\\H", FILE_ATTRIBUTE_HIDDEN);
    fs.AddFolder("C:\\ATTR\\S", FILE_ATTRIBUTE_SYSTEM);
    fs.AddFolder("C:\\ATTR\\HS", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    fs.AddFolder("C:\\ATTR\\ONLYHIDDEN\\.h", FILE_ATTRIBUTE_HIDDEN);
    fs.AddFile("C:\\ATTR\\FILE.TXT");
  }
};

TEST_P(AttributesTest, AdmitsHiddenAndSystemFoldersAsChosen) {
  const AttributesRow& row = GetParam();
  const TAttributeSet attributes = MakeAttributes(row.hidden, row.system);
  LoadTree([&](TDirTree& t) { t.SetAttributes(attributes); });
  EXPECT_EQ(Tree().Attributes(), attributes);
  EXPECT_EQ(Tree().SearchAttr(), row.search_attr);
  // With Sort off the children keep their creation order, which is why ONLYHIDDEN can simply be
  // appended to the expected names.
  Tree().SetSort(false);
  Node("C:\\")->Expand();
  TTreeNode* attr = Node("C:\\ATTR\\");
  attr->Expand();
  std::vector<std::string> expected = row.children;
  expected.push_back("ONLYHIDDEN");
  EXPECT_EQ(ChildTexts(attr), expected);
  EXPECT_EQ(Node("C:\\ATTR\\ONLYHIDDEN\\")->HasChildren(), row.only_hidden_marked);
}

// HS appears only in the last row: a folder with both attributes needs both admitted, not just
// one. The probe follows the same rule, so ONLYHIDDEN is marked only where hidden folders count.
INSTANTIATE_TEST_SUITE_P(
    Rows, AttributesTest,
    ::testing::Values(AttributesRow{"Empty", false, false, 16, {"P"}, false},
                      AttributesRow{"Hidden", true, false, 18, {"P", "H"}, true},
                      AttributesRow{"System", false, true, 20, {"P", "S"}, false},
                      AttributesRow{"Both", true, true, 22, {"P", "H", "S", "HS"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirTreeTest, AttributesApplyFromTheNextExpansionAndAlwaysRecompute) {
  fs.AddFolder("C:\\TOOLS\\.cache", FILE_ATTRIBUTE_HIDDEN);
  TDirTree& tree = LoadTree();
  Node("C:\\")->Expand();
  TTreeNode* tools = Node("C:\\TOOLS\\");
  tools->Expand();
  EXPECT_EQ(ChildTexts(tools), (Strings{"BIN", "DOC"}));
  // The search mask changes at once, but nodes already shown stay as they are until they are
  // collapsed and expanded again.
  tree.SetAttributes(MakeAttributes(true, false));
  EXPECT_EQ(tree.SearchAttr(), 18);
  EXPECT_EQ(ChildTexts(tools), (Strings{"BIN", "DOC"}));
  tools->Collapse();
  tools->Expand();
  EXPECT_EQ(ChildTexts(tools), (Strings{".cache", "BIN", "DOC"}));
  // Setting the same value again must not add its bit twice: the mask stays at 16 + 2.
  tree.SetAttributes(MakeAttributes(true, false));
  EXPECT_EQ(tree.SearchAttr(), 18);
}

TEST_F(DirTreeTest, PathsLongerThan255CharactersAreKeptWhole) {
  // 3 + 100 + 1 + 100 gives 204 characters for the parent; a separator and 52 more make the leaf
  // 257, and the closing backslash 258. Each single name stays short, so only the whole path
  // crosses 255.
  const std::string parent = "C:\\" + std::string(100, 'A') + "\\" + std::string(100, 'B');
  const std::string leaf = parent + "\\" + std::string(52, 'L');
  fs.AddFolder(leaf);
  LoadTree();
  TTreeNode* node = Tree().LocatePath(leaf, false);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(DirPathOf(node), leaf + "\\");
  EXPECT_EQ(DirPathOf(node).size(), 258u);
  // The handlers must receive the full path as well, not only the node.
  EXPECT_EQ(reports.back().changed_dir, leaf + "\\");
}

TEST_F(DirTreeTest, NodeTextsCannotBeEditedInPlace) {
  LoadTree();
  // Both ends are refused: an edit cannot begin, and a new text that arrives anyway is not taken
  // over.
  EXPECT_FALSE(Tree().UserBeginEdit(Node("C:\\")));
  EXPECT_FALSE(Tree().UserEndEdit(Node("C:\\"), "renamed"));
  EXPECT_EQ(Node("C:\\")->Text(), "Local Disk (C:)");
}

// A descendant replaces the handlers through the virtual operations.
class CountingTree : public TDirTree {
 public:
  using TDirTree::TDirTree;
  int expanding = 0;
  int collapsing = 0;

 protected:
  // Counts and then calls the inherited handler, which reads the sub-folders; without that call
  // the node would get no children.
  void NodeExpanding(TObject* Sender, TTreeNode* Node, bool& Allow) override {
    ++expanding;
    TDirTree::NodeExpanding(Sender, Node, Allow);
  }
  // Leaves out the inherited handler, which would discard the children, and refuses the collapse.
  void NodeCollapsing(TObject*, TTreeNode*, bool& Allow) override {
    ++collapsing;
    Allow = false;  // and keeps the subtree
  }
};

TEST_F(DirTreeTest, ADescendantReplacesTheExpandAndCollapseHandlers) {
  CountingTree tree(nullptr);
  // This tree is built without the fixture's helpers, so the test has to trigger the loading that
  // adds the drive nodes. Item 1 is C:, after A:.
  tree.Loaded();
  TTreeNode* c = tree.Items().TopLevelItem(1);
  c->Expand();
  EXPECT_EQ(tree.expanding, 1);
  EXPECT_EQ(c->Count(), 2);
  c->Collapse();
  EXPECT_EQ(tree.collapsing, 1);
  // Both effects of the override show here: the node stays open, and DATA and TOOLS are still
  // beneath it.
  EXPECT_TRUE(c->Expanded());
  EXPECT_EQ(c->Count(), 2);
}

}  // namespace
}  // namespace dv::test
