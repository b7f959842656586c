#pragma once
// A directory tree over in-memory volumes, with a record of what it reports.
//
//   A:  removable, no medium
//   C:  \TOOLS\BIN\X  \TOOLS\DOC  \DATA  \README.TXT
//   D:  \AAA  \DATA\SUB\DEEP

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dirtree/DirTree.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"

namespace dv::test {

// One notification: which slot, what it carried, and Directory at that moment.
struct Report {
  std::string slot;
  std::string changed_dir;
  std::string directory;
  bool operator==(const Report&) const = default;
};
void PrintTo(const Report& report, std::ostream* os);

using Strings = std::vector<std::string>;
using Reports = std::vector<Report>;

TAttributeSet MakeAttributes(bool hidden, bool system);

class DirTreeTest : public ::testing::Test {
 protected:
  DirTreeTest();

  // A new tree (not loaded) whose notifications and base selection events are recorded.
  TDirTree& NewTree();
  // A new tree as the form reader makes it: the stored properties are applied
  // while the form is read, then Loaded runs.
  TDirTree& LoadTree(const std::function<void(TDirTree&)>& stored = {});

  TDirTree& Tree() { return *tree_; }
  // The node whose path is path (ending in "\"), or null.
  TTreeNode* Node(const std::string& path);
  std::vector<std::string> ChildPaths(const TTreeNode* node) const;
  std::vector<std::string> ChildTexts(const TTreeNode* node) const;
  std::string SelectedPath() const;
  std::vector<std::string> ReportedDirs() const;

  MemoryFileSystem fs;
  MemoryShell shell;

 private:
  ScopedServices services;

 protected:
  std::unique_ptr<TDirTree> tree_;
  std::vector<Report> reports;
  std::vector<std::string> selections;  // the base's OnChange, with each node's path
};

}  // namespace dv::test
