// Questions asked about an entry while the search that delivered it is still
// open (the shell's name and icon, a search of that folder) get the answers
// they get with no search open; once the search moves on or ends, they follow
// the folder again.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/host/HostAttributes.h"
#include "platform/host/HostFileSystem.h"
#include "platform/host/HostShell.h"
#include "platform/system/DosTime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Shell.h"
#include "temp_tree.h"

namespace dv {
namespace {

using test::OpenDescriptors;
using test::TempTree;

// Asks for name, type and icon in one call, so that comparing two answers covers them all.
constexpr unsigned kAll = SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;

// One entry as a search gives it.
using Entry = std::tuple<std::string, std::uint32_t, std::uint64_t, std::uint32_t>;

// kinds: the search of FindFirstFileKinds.
std::vector<Entry> List(FileSystem& fs, const std::string& pattern, std::uint32_t& error,
                        bool kinds = false) {
  std::vector<Entry> entries;
  FindData d;
  // After a listing that ran to its end this holds ERROR_NO_MORE_FILES; callers check it to tell a
  // whole listing from one that broke off.
  error = 0;
  auto search =
      kinds ? fs.FindFirstFileKinds(pattern, d, error) : fs.FindFirstFile(pattern, d, error);
  // No search means an empty list, with error left to say why.
  if (!search) return entries;
  // Opening the search has already filled d with the first entry, so it is stored before Next is
  // asked for another.
  do entries.emplace_back(d.Name, d.Attributes, d.Size, d.Time);
  while (search->Next(d, error));
  return entries;
}

// A shell answer, return value included.
using Answer = std::tuple<ImageListHandle, std::string, std::string, int>;

class HostDeliveredTest : public testing::Test {
 protected:
  std::string Win(const std::string& rel = {}) const {
    const std::string root = fs_.ToWindowsPath(tree_.Root());
    // An empty rel gives the temporary folder itself, with no backslash at its end.
    return rel.empty() ? root : root + "\\" + rel;
  }
  Answer Ask(const std::string& path, unsigned flags = kAll) {
    SHFILEINFO info;
    const ImageListHandle h = shell.GetFileInfo(path, 0, info, flags);
    return {h, info.szDisplayName, info.szTypeName, info.iIcon};
  }
  // Runs visit(name) for each entry of the folder rel right after the open
  // search of it (FindFirstFileKinds' with kinds) has delivered that entry.
  void WhileDelivered(const std::string& rel, bool kinds,
                      const std::function<void(const std::string&)>& visit) {
    // The visitor runs between two calls of Next, while d's entry is the latest one delivered and
    // the search is still open.
    FindData d;
    std::uint32_t error = 0;
    const std::string pattern = Win(rel) + "\\*";
    auto search =
        kinds ? fs_.FindFirstFileKinds(pattern, d, error) : fs_.FindFirstFile(pattern, d, error);
    // A failed assertion leaves only this helper, not the test that called it, so tests that count
    // their visits check the count afterwards.
    ASSERT_NE(search, nullptr);
    do visit(d.Name);
    while (search->Next(d, error));
    // Shows that whatever the visitor asked did not cut the outer search short.
    EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  }

  TempTree tree_;
  HostFileSystem fs_;
  // Built from fs_, so it must be declared after it. Sharing that object lets the shell's
  // questions meet the search that is open on it.
  HostShell shell{fs_};
};

// Delivered by a search of FindFirstFile (false) or of FindFirstFileKinds (true).
class DeliveredBy : public HostDeliveredTest, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Searches, DeliveredBy, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Kinds") : std::string("Full");
                         });

TEST_P(DeliveredBy, SearchesOfADeliveredFolderGiveWhatAFreshSearchGives) {
  tree_.Dir("elsewhere");
  tree_.Dir("elsewhere/target");
  tree_.File("elsewhere/target/t.txt", "12345");
  tree_.Dir("parent");
  tree_.Dir("parent/sub");
  tree_.File("parent/sub/s.txt", "abc");
  tree_.Dir("parent/sub/deeper");
  // Without write permission the folder is reported as read-only, which the attribute check
  // further down relies on.
  tree_.Dir("parent/ro", 0555);
  tree_.Link("../elsewhere/target", "parent/linked");
  tree_.File("parent/plain.txt");
  // Distinct times, so that the folder each ".." stands for shows.
  tree_.Stamp("parent/sub", 1000000000);
  // The stamps come after all entries are made, because adding an entry to a folder renews its
  // modification time.
  tree_.Stamp("parent/ro", 1100000000);
  tree_.Stamp("elsewhere/target", 1200000000);
  tree_.Stamp("elsewhere", 1300000000);
  tree_.Stamp("parent", 1400000000);

  // Filled while no other search is open; these lists are the standard the nested searches are
  // held to.
  std::map<std::string, std::vector<Entry>> fresh, fresh_kinds;
  for (const char* sub : {"sub", "ro", "linked"}) {
    std::uint32_t error = 0;
    fresh[sub] = List(fs_, Win("parent\\") + sub + "\\*", error);
    ASSERT_EQ(error, ERROR_NO_MORE_FILES) << sub;
    fresh_kinds[sub] = List(fs_, Win("parent\\") + sub + "\\*", error, true);
    ASSERT_EQ(error, ERROR_NO_MORE_FILES) << sub;
  }
  // "." and ".." of a folder reached through a link are the target's.
  ASSERT_GE(fresh["linked"].size(), 2u);
  // Entry 0 is "." and entry 1 is "..". For the link they carry the times of target and elsewhere;
  // parent's 1400000000 would mean that ".." followed the link's own place.
  EXPECT_EQ(std::get<3>(fresh["linked"][0]), DosTimeOf(1200000000));
  EXPECT_EQ(std::get<3>(fresh["linked"][1]), DosTimeOf(1300000000));
  EXPECT_EQ(std::get<1>(fresh["ro"][0]), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);

  const int descriptors = OpenDescriptors();
  int nested = 0;
  WhileDelivered("parent", GetParam(), [&](const std::string& name) {
    // Passes over ".", ".." and plain.txt, which have no list to compare with.
    if (!fresh.contains(name)) return;
    ++nested;
    const std::string pattern = Win("parent\\") + name + "\\*";
    std::uint32_t error = 0;
    // Whole vectors are compared, so the order of the entries must agree as well as their
    // contents.
    EXPECT_EQ(List(fs_, pattern, error), fresh[name]) << name;
    EXPECT_EQ(error, ERROR_NO_MORE_FILES);
    EXPECT_EQ(List(fs_, pattern, error, true), fresh_kinds[name]) << name;
    EXPECT_EQ(error, ERROR_NO_MORE_FILES);
    // Both nested searches have been closed inside List by now, so the one extra descriptor
    // belongs to the outer search.
    EXPECT_EQ(OpenDescriptors(), descriptors + 1) << "only the open search's folder";
  });
  // Without this the test would pass even if none of the three folders had been visited.
  EXPECT_EQ(nested, 3);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_P(DeliveredBy, TheNestedSearchTakesPatternsAndExactNames) {
  tree_.Dir("parent");
  tree_.Dir("parent/sub");
  for (const char* f : {"a.txt", "b.TXT", "c.log"}) tree_.File(std::string("parent/sub/") + f);
  WhileDelivered("parent", GetParam(), [&](const std::string& name) {
    if (name != "sub") return;
    std::uint32_t error = 0;
    std::vector<std::string> names;
    for (const Entry& e : List(fs_, Win("parent\\sub\\*.txt"), error))
      names.push_back(std::get<0>(e));
    // The host gives entries in no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.TXT"}));
    // A name typed in another letter case finds the entry, and the name delivered is the stored
    // one, c.log.
    const auto exact = List(fs_, Win("parent\\sub\\C.LOG"), error);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(std::get<0>(exact[0]), "c.log");
    EXPECT_TRUE(List(fs_, Win("parent\\sub\\none.txt"), error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  });
}

TEST_P(DeliveredBy, AFolderGoneSinceItsDeliveryFailsAsAnyMissingFolder) {
  tree_.Dir("parent");
  tree_.Dir("parent/sub");
  std::uint32_t fresh_error = 0;
  // Takes the expected code from a folder that never existed, so the test fixes no particular code
  // but demands the same one.
  List(fs_, Win("parent\\missing\\*"), fresh_error);
  ASSERT_NE(fresh_error, 0u);
  WhileDelivered("parent", GetParam(), [&](const std::string& name) {
    if (name != "sub") return;
    // The folder is empty, so rmdir can remove it, and it goes while the outer search still has it
    // as its latest entry.
    ASSERT_EQ(rmdir(tree_.Path("parent/sub").c_str()), 0);
    std::uint32_t error = 0;
    EXPECT_TRUE(List(fs_, Win("parent\\sub\\*"), error).empty());
    EXPECT_EQ(error, fresh_error);
  });
}

TEST_P(DeliveredBy, TheShellAnswersForADeliveredEntryAsWithNoSearchOpen) {
  tree_.File("a.txt");
  tree_.File("photo.PNG");
  tree_.File("README");
  tree_.Dir("folder");
  tree_.Dir("dir.txt");
  tree_.Link("folder", "to-folder");
  tree_.Link("nowhere", "dangling");
  tree_.Link("loop", "loop");  // cannot be followed
  tree_.File("a:b.txt");       // names no path can reach
  tree_.File("star*.txt");
  ASSERT_EQ(mkfifo(tree_.Path("pipe").c_str(), 0644), 0);

  std::map<std::string, std::vector<Answer>> fresh;
  // Asks in four ways: everything, everything with a final backslash, the name alone, and the open
  // icon. The same set is asked before and during the search.
  const auto ask_all = [&](const std::string& name) {
    const std::string path = Win(name);
    return std::vector<Answer>{Ask(path), Ask(path + "\\"), Ask(path, SHGFI_DISPLAYNAME),
                               Ask(path, SHGFI_SYSICONINDEX | SHGFI_OPENICON)};
  };
  for (const char* name : {"a.txt", "photo.PNG", "README", "folder", "dir.txt", "to-folder",
                           "dangling", "loop", "a:b.txt", "star*.txt", "pipe"})
    fresh[name] = ask_all(name);
  // A handle of 0 is a failed answer. These two make sure that failures, too, stay the same while
  // the entry is delivered.
  EXPECT_EQ(std::get<0>(fresh["loop"][0]), 0u);
  EXPECT_EQ(std::get<0>(fresh["a:b.txt"][0]), 0u);

  int asked = 0;
  WhileDelivered("", GetParam(), [&](const std::string& name) {
    if (!fresh.contains(name)) return;
    ++asked;
    EXPECT_EQ(ask_all(name), fresh[name]) << name;
  });
  EXPECT_EQ(asked, 11);
}

TEST_F(HostDeliveredTest, WhatWasDeliveredIsAskedOfTheFolderOnceTheSearchMovesOnOrEnds) {
  tree_.File("x1");
  tree_.File("x2");
  // Puts a folder in the place of a file of the same name. An answer kept from the delivery would
  // still describe the file, while a new look gives "File Folder".
  const auto replace = [&](const std::string& name) {
    ASSERT_EQ(unlink(tree_.Path(name).c_str()), 0);
    tree_.Dir(name);
  };
  const auto is_folder = [&](const std::string& name) {
    return std::get<2>(Ask(Win(name))) == "File Folder";
  };
  {
    // The next entry delivered: the one before is no longer known.
    FindData d;
    std::uint32_t error = 0;
    auto search = fs_.FindFirstFile(Win("x*"), d, error);
    ASSERT_NE(search, nullptr);
    // Either file may come first, so the name is taken from the search and not assumed.
    const std::string first = d.Name;
    ASSERT_TRUE(search->Next(d, error));
    replace(first);
    EXPECT_TRUE(is_folder(first));
    // The mount table read again: no longer known either.
    const std::string second = d.Name;
    // Called while the search is still open and second is its latest entry, so moving on or ending
    // cannot be what makes it forgotten.
    fs_.GetLogicalDrives();
    replace(second);
    EXPECT_TRUE(is_folder(second));
  }
  tree_.File("y");
  {
    FindData d;
    std::uint32_t error = 0;
    // The returned search is a temporary and is destroyed with this statement, so it has ended
    // before y is replaced.
    ASSERT_NE(fs_.FindFirstFile(Win("y"), d, error), nullptr);
  }
  // The search ended.
  replace("y");
  EXPECT_TRUE(is_folder("y"));
}

TEST_F(HostDeliveredTest, FoldersLargerThanOneReadComeWhole) {
  const std::string pad(80, 'p');
  // With names of at least 81 bytes, 1500 files come to more than 120,000 bytes of names alone.
  constexpr int kFiles = 1500;  // well over the bytes one read takes
  tree_.Dir("big");
  for (int i = 0; i < kFiles; ++i) tree_.File("big/" + pad + std::to_string(i));
  std::uint32_t error = 0;
  const auto entries = List(fs_, Win("big\\*"), error);
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  // The two extra entries are "." and "..".
  EXPECT_EQ(entries.size(), kFiles + 2u);
}

}  // namespace
}  // namespace dv
