// With the system's locale installed, names compare and sort as the system
// compares them in the user's default locale (lstrcmpA, lstrcmpiA), whatever
// that locale and its code page are. The test programs also run under a
// Swedish (code page 1252) and a Czech (code page 1250) locale, where the
// system's order differs from the built-in one's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "filelist/FileListView.h"
#include "platform/controls/HeadlessFrontEnd.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"
#include "platform/text/Locale.h"
#include "platform/win32/Win32Locale.h"
// Last: the Windows headers.
#include "platform/win32/WindowsApi.h"

namespace dv {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

class SystemCollation : public ::testing::Test {
 protected:
  // The user's default language: LANG_SWEDISH, LANG_CZECH, LANG_ENGLISH ...
  static WORD Language() { return PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())); }

  Win32Locale locale_;
  ScopedServices services{nullptr, nullptr, &locale_};
};

// Names in the ANSI code page: letters with marks (å ä ö in code page 1252,
// other letters in 1250), digraphs, hyphens and apostrophes, case twins.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {
      "",      "a",    "A",     "z",    "Z",      "h",    "ch",   "CH",   "i",
      "co-op", "coop", "c'est", "cest", "\xe5",   "\xc5", "\xe4", "\xf6", "\xd6",
      "\xe9",  "e",    "\x9a",  "s",    "t\xfdm", "tym",  "10",   "9",    "a b"};
  return names;
}

TEST_F(SystemCollation, ComparisonsAndSortKeysAgreeWithTheSystemsOwn) {
  std::vector<std::string> texts = Names();
  std::mt19937 random(7);
  const std::string alphabet = "aAbBcChH-' \xe5\xe4\xf6\xc5\xe9\x9a\x8a\xfdzZ";
  for (int i = 0; i < 300; ++i) {
    std::string text;
    for (std::size_t n = random() % 6; n > 0; --n) text += alphabet[random() % alphabet.size()];
    texts.push_back(text);
  }
  for (const std::string& a : texts)
    for (const std::string& b : Names()) {
      const int with_case = Sign(::lstrcmpA(a.c_str(), b.c_str()));
      const int without = Sign(::lstrcmpiA(a.c_str(), b.c_str()));
      EXPECT_EQ(Sign(CompareStr(a, b)), with_case) << a << " | " << b;
      EXPECT_EQ(Sign(CompareText(a, b)), without) << a << " | " << b;
      EXPECT_EQ(Sign(SortKey(a).compare(SortKey(b))), with_case) << a << " | " << b;
      EXPECT_EQ(Sign(SortKeyNoCase(a).compare(SortKeyNoCase(b))), without) << a << " | " << b;
      EXPECT_EQ(SortKey(a).find('\0'), std::string::npos);
    }
}

// A folder's rows stand in the system's order of their names.
TEST_F(SystemCollation, AListingStandsInTheUsersOrder) {
  MemoryFileSystem fs;
  MemoryShell shell;
  HeadlessFrontEnd front;
  ScopedServices with(&fs, &shell, &locale_, &front);
  fs.AddDrive('C', DRIVE_FIXED);
  const std::vector<std::string> names = {"z", "\xe5", "a", "\xf6", "\xe4", "h", "ch", "i"};
  for (const std::string& name : names) fs.AddFile("C:\\" + name, 1);
  fs.SetCurrentDirectory("C:\\");
  TFileListView list(nullptr);
  list.UpdateFileList();
  std::vector<std::string> shown;
  for (int i = 0; i < list.Items().Count(); ++i) shown.push_back(list.Items().Item(i)->Caption());

  std::vector<std::string> system = names;
  std::stable_sort(system.begin(), system.end(), [](const std::string& a, const std::string& b) {
    return ::lstrcmpA(a.c_str(), b.c_str()) < 0;
  });
  EXPECT_EQ(shown, system);
  // Where the locales part: å ä ö after z in Swedish, ch after h in Czech.
  const auto before = [&](const std::string& a, const std::string& b) {
    return std::find(shown.begin(), shown.end(), a) < std::find(shown.begin(), shown.end(), b);
  };
  switch (Language()) {
    case LANG_SWEDISH:
      EXPECT_TRUE(before("z", "\xe5") && before("\xe5", "\xe4") && before("\xe4", "\xf6"));
      break;
    case LANG_CZECH:
      EXPECT_TRUE(before("h", "ch") && before("ch", "i"));
      break;
    case LANG_ENGLISH:
      EXPECT_TRUE(before("\xe5", "z") && before("ch", "h"));
      break;
    default:
      break;
  }
}

}  // namespace
}  // namespace dv
