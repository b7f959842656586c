// Expanding a folder whose sub-folders answer slowly or not at all.
#include <chrono>

#include "dir_tree_fixture.h"
#include "platform/busy_turns.h"

namespace dv::test {
namespace {

using namespace std::chrono_literals;

TEST_F(DirTreeTest, AProbeWithoutAnAnswerLeavesTheFolderWithoutAnExpandMark) {
  fs.AddFolder("C:\\TOOLS\\DEAD\\SUB");
  fs.AddFolder("C:\\TOOLS\\LIVE\\SUB");
  fs.NeverAnswer("C:\\TOOLS\\DEAD");
  // Must be set before the expansion, since DEAD never answers and only the limit ends the wait
  // for it.
  fs.SetTimeLimit(40ms);
  LoadTree();
  Node("C:\\")->Expand();
  Node("C:\\TOOLS\\")->Expand();
  EXPECT_EQ(ChildPaths(Node("C:\\TOOLS\\")), (Strings{"C:\\TOOLS\\BIN\\", "C:\\TOOLS\\DEAD\\",
                                                      "C:\\TOOLS\\DOC\\", "C:\\TOOLS\\LIVE\\"}));
  // DEAD does have a sub-folder, but its probe got no answer, so it is listed without a mark. LIVE
  // shows that one silent folder does not spoil the others.
  EXPECT_FALSE(Node("C:\\TOOLS\\DEAD\\")->HasChildren());
  EXPECT_TRUE(Node("C:\\TOOLS\\LIVE\\")->HasChildren());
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

}  // namespace
}  // namespace dv::test
