// Expanding a folder whose sub-folders answer slowly or not at all.
#include <chrono>

#include "dir_tree_fixture.h"
#include "platform/busy_turns.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

TEST_F(DirTreeTest, AProbeWithoutAnAnswerKeepsTheExpandMarkForTheExpansionToTell) {
  fs.AddFolder("C:\\TOOLS\\DEAD\\SUB");
  fs.AddFolder("C:\\TOOLS\\LIVE\\SUB");
  fs.NeverAnswer("C:\\TOOLS\\DEAD");
  fs.SetTimeLimit(40ms);
  LoadTree();
  Node("C:\\")->Expand();
  Node("C:\\TOOLS\\")->Expand();
  EXPECT_EQ(ChildPaths(Node("C:\\TOOLS\\")), (Strings{"C:\\TOOLS\\BIN\\", "C:\\TOOLS\\DEAD\\",
                                                      "C:\\TOOLS\\DOC\\", "C:\\TOOLS\\LIVE\\"}));
  EXPECT_TRUE(Node("C:\\TOOLS\\DEAD\\")->HasChildren());
  EXPECT_TRUE(Node("C:\\TOOLS\\LIVE\\")->HasChildren());
  EXPECT_EQ(fs.OpenSearches(), 0u);
  // Its expansion tells: nothing to show.
  Node("C:\\TOOLS\\DEAD\\")->Expand();
  EXPECT_TRUE(ChildPaths(Node("C:\\TOOLS\\DEAD\\")).empty());
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

TEST_F(DirTreeTest, ASlowExpansionKeepsTheWindowAlive) {
  for (const char* name : {"A", "B", "C", "D", "E", "F"})
    fs.AddFolder(std::string("C:\\MANY\\") + name + "\\SUB");
  LoadTree();
  Node("C:\\")->Expand();
  // Set after the root is expanded, so that only the expansion of MANY is slow and falls under the
  // turns counted below.
  fs.SetLatency(25ms);  // the folder and six probes, a few queries each
  BusyTurns turns;
  Node("C:\\MANY\\")->Expand();
  EXPECT_EQ(ChildPaths(Node("C:\\MANY\\")).size(), 6u);
  EXPECT_TRUE(Node("C:\\MANY\\F\\")->HasChildren());
  // The number of turns depends on timing, so any above zero will do; the busy period itself must
  // end exactly once.
  EXPECT_GT(turns.turns, 0);
  EXPECT_EQ(turns.ended, 1);
}

// A walk to a folder whose probe got no answer reaches and reports it
// without waiting for it a second time; a person's expansion reads it.
TEST_F(DirTreeTest, AWalkToAFolderWithoutAnAnswerDoesNotWaitForItAgain) {
  fs.AddFolder("C:\\TOOLS\\DEAD\\SUB");
  fs.NeverAnswer("C:\\TOOLS\\DEAD");
  fs.SetTimeLimit(40ms);
  LoadTree();
  Node("C:\\")->Expand();
  Node("C:\\TOOLS\\")->Expand();
  ASSERT_TRUE(Node("C:\\TOOLS\\DEAD\\")->HasChildren());
  fs.ResetCounters();
  EXPECT_EQ(Tree().LocatePath("C:\\TOOLS\\DEAD", true), Node("C:\\TOOLS\\DEAD\\"));
  EXPECT_EQ(fs.FindFirstCalls("C:\\TOOLS\\DEAD"), 0u);
  EXPECT_EQ(Tree().Directory(), "C:\\TOOLS\\DEAD\\");
  fs.AnswerAgain("C:\\TOOLS\\DEAD");
  Node("C:\\TOOLS\\DEAD\\")->Expand();
  EXPECT_EQ(ChildPaths(Node("C:\\TOOLS\\DEAD\\")), Strings{"C:\\TOOLS\\DEAD\\SUB\\"});
}

// Folders the user may not open show no expand mark, whether the search is
// refused or only the entry (the names may still be read); after F5 too.
TEST_F(DirTreeTest, FoldersThatMayNotBeOpenedShowNoExpandMark) {
  fs.AddFolder("C:\\TOOLS\\SHUT\\SUB");
  fs.AddFolder("C:\\TOOLS\\UNREAD\\SUB");
  fs.AddFolder("C:\\TOOLS\\LIVE\\SUB");
  fs.DenyEntry("C:\\TOOLS\\SHUT");
  fs.DenySearch("C:\\TOOLS\\UNREAD");
  LoadTree();
  Node("C:\\")->Expand();
  Node("C:\\TOOLS\\")->Expand();
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_FALSE(Node("C:\\TOOLS\\SHUT\\")->HasChildren()) << pass;
    EXPECT_FALSE(Node("C:\\TOOLS\\UNREAD\\")->HasChildren()) << pass;
    EXPECT_TRUE(Node("C:\\TOOLS\\LIVE\\")->HasChildren()) << pass;
    Tree().Refresh();
  }
}

// The probes of F5 and of a watched folder's change wait as an expansion
// does: the window gets its turns meanwhile, and a folder that gives no
// answer keeps its mark.
TEST_F(DirTreeTest, TheProbesOfARefreshKeepTheWindowAliveAndKeepMarksWithoutAnswer) {
  for (const char* name : {"A", "B", "C", "D"})
    fs.AddFolder(std::string("C:\\MANY\\") + name + "\\SUB");
  LoadTree();
  Node("C:\\")->Expand();
  Node("C:\\MANY\\")->Expand();
  fs.NeverAnswer("C:\\MANY\\D");
  fs.SetTimeLimit(40ms);
  fs.SetLatency(25ms);
  BusyTurns turns;
  Tree().Refresh();
  EXPECT_GT(turns.turns, 0);
  EXPECT_GE(turns.ended, 1);
  for (const char* name : {"A", "B", "C", "D"})
    EXPECT_TRUE(Node(std::string("C:\\MANY\\") + name + "\\")->HasChildren()) << name;
  EXPECT_EQ(fs.OpenSearches(), 0u);
}

}  // namespace
}  // namespace dv::test
