// The list view's orders: the text sort mode, OnCompare, CustomSort and the
// keyed sorts by a column's texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "list_view_support.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/ListView.h"
#include "platform/text/Locale.h"

namespace dv::test {
namespace {

// Names of lower-case letters and digits; short, so that some repeat.
std::vector<std::string> RandomNames(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  const std::string alphabet = "abcdefghij0123456789";
  std::uniform_int_distribution<std::size_t> len(1, 3), pick(0, alphabet.size() - 1);
  std::vector<std::string> names(n);
  for (auto& s : names)
    for (std::size_t i = len(gen); i > 0; --i) s.push_back(alphabet[pick(gen)]);
  return names;
}

// Rows tagged with their insertion number in Data, so ties can be checked.
void* Tag(std::intptr_t n) { return reinterpret_cast<void*>(n); }
std::intptr_t TagOf(const TListItem* row) { return reinterpret_cast<std::intptr_t>(row->Data()); }

// The expected display: names in stable CompareStr order, as insertion numbers.
std::vector<std::intptr_t> StableCaptionOrder(const std::vector<std::string>& names) {
  std::vector<std::intptr_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::intptr_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](std::intptr_t a, std::intptr_t b) {
    return CompareStr(names[static_cast<std::size_t>(a)], names[static_cast<std::size_t>(b)]) < 0;
  });
  return order;
}

std::vector<std::intptr_t> Tags(const TCustomListView& list) {
  std::vector<std::intptr_t> r;
  for (int i = 0; i < list.Items().Count(); ++i) r.push_back(TagOf(list.Items().Item(i)));
  return r;
}

void ExpectIndexesMatchPositions(const TCustomListView& list) {
  for (int i = 0; i < list.Items().Count(); ++i) EXPECT_EQ(list.Items().Item(i)->Index(), i);
}

class ListViewSortTest : public ListViewTest {
 protected:
  // Adds rows the way a listing does: Add, caption, then Data as a tag.
  void AddTagged(const std::vector<std::string>& names, std::intptr_t first = 0) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      TListItem* row = list.Items().Add();
      row->SetCaption(names[i]);
      row->SetData(Tag(first + static_cast<std::intptr_t>(i)));
    }
  }
};

TEST_F(ListViewSortTest, TextSortModeHoldsCaptionOrderForFixedNames) {
  // Orders that hold under byte order and under the locale's collation alike.
  list.SetSortType(stText);
  for (const char* name : {"delta", "b", " dir", "10", "2", "a", "dir", "c"}) AddRow(list, name);
  EXPECT_EQ(Captions(list),
            (std::vector<std::string>{" dir", "10", "2", "a", "b", "c", "delta", "dir"}));
  ExpectIndexesMatchPositions(list);
}

TEST_F(ListViewSortTest, TextSortModeFollowsTheLocaleCollation) {
  // Folder captions begin with a blank; case decides last, lower case first;
  // hyphens and apostrophes weigh least.
  const std::vector<std::string> ordered = {" .",    " ..",   " dir",  "a",     "'a",
                                            "-a",    "A",     "coop",  "coop-", "coo-p",
                                            "co'op", "co-op", "c-oop", "-coop", "cop"};
  list.SetSortType(stText);
  {
    TListItems::UpdateLock hold(list.Items());
    for (std::size_t i = 0; i < ordered.size(); ++i)
      AddRow(list, ordered[(i * 7) % ordered.size()]);
  }
  EXPECT_EQ(Captions(list), ordered);
  list.Items().Clear();
  for (std::size_t i = 0; i < ordered.size(); ++i) AddRow(list, ordered[(i * 4) % ordered.size()]);
  EXPECT_EQ(Captions(list), ordered);
}

// Rows added one by one outside updates, a bulk inside one update, and bulks
// added to rows already in order (sorted tail merged, or rows placed one by one);
// bulks large enough to be sorted with pauses for the window.
struct Batches {
  std::size_t before;  // rows added outside an update first
  std::size_t held;    // then rows added inside one update
};
void PrintTo(const Batches& b, std::ostream* os) { *os << b.before << " then " << b.held; }
class TextSortBatches : public ListViewSortTest, public ::testing::WithParamInterface<Batches> {};

TEST_P(TextSortBatches, RowsStandInStableCaptionOrder) {
  const auto [before, held] = GetParam();
  list.SetSortType(stText);
  const std::vector<std::string> names = RandomNames(before + held, 7);
  AddTagged({names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before)});
  {
    TListItems::UpdateLock hold(list.Items());
    AddTagged({names.begin() + static_cast<std::ptrdiff_t>(before), names.end()},
              static_cast<std::intptr_t>(before));
  }
  EXPECT_EQ(Tags(list), StableCaptionOrder(names));
  ExpectIndexesMatchPositions(list);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextSortBatches,
                         ::testing::Values(Batches{300, 0}, Batches{0, 2000}, Batches{300, 5},
                                           Batches{300, 200}, Batches{4, 4}, Batches{1, 0},
                                           // Sorted in runs merged pass by pass, the last short.
                                           Batches{0, 300001}, Batches{300, 280000}));

TEST_F(ListViewSortTest, ReadsInsideAnUpdateSeeTheSortedOrder) {
  list.SetSortType(stText);
  TListItems::UpdateLock hold(list.Items());
  AddRow(list, "b");
  TListItem* a = AddRow(list, "a");
  EXPECT_EQ(list.Items().Item(0), a);
  EXPECT_EQ(a->Index(), 0);
  AddRow(list, "0");
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"0", "a", "b"}));
  EXPECT_EQ(list.FindCaption(0, "", true, true, false)->Caption(), "0");
}

TEST_F(ListViewSortTest, SettingACaptionMovesTheRowAndKeepsTies) {
  list.SetSortType(stText);
  AddTagged({"b", "d", "b", "f", "d"});  // tags 0..4
  // A row moving left lands after its equals; moving right, before them.
  list.Items().Item(4)->SetCaption("b");  // the "f" row
  EXPECT_EQ(Tags(list), (std::vector<std::intptr_t>{0, 2, 3, 1, 4}));
  list.Items().Item(0)->SetCaption("d");  // tag 0
  EXPECT_EQ(Tags(list), (std::vector<std::intptr_t>{2, 3, 0, 1, 4}));
  list.Items().Item(2)->SetCaption("d");  // unchanged text: stays
  EXPECT_EQ(Tags(list), (std::vector<std::intptr_t>{2, 3, 0, 1, 4}));
  ExpectIndexesMatchPositions(list);
}

TEST_F(ListViewSortTest, AnAddedRowStaysLastUntilItsCaptionIsSet) {
  list.SetSortType(stText);
  AddRow(list, "b");
  AddRow(list, "c");
  TListItem* fresh = list.Items().Add();
  EXPECT_EQ(fresh->Index(), 2);
  fresh->SetCaption("a");
  EXPECT_EQ(fresh->Index(), 0);
}

TEST_F(ListViewSortTest, WithoutASortingModeRowsKeepTheirPlaces) {
  for (const char* name : {"c", "a", "b"}) AddRow(list, name);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"c", "a", "b"}));
  list.SetSortType(stText);  // sorts at once
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ListViewSortTest, OnCompareDecidesTheOrderWhenAssigned) {
  std::vector<std::intptr_t> data_seen;
  list.OnCompare = [&](TObject* sender, TListItem* a, TListItem* b, std::intptr_t data,
                       int& compare) {
    EXPECT_EQ(sender, &list);
    data_seen.push_back(data);
    compare = -CompareStr(a->Caption(), b->Caption());  // descending
  };
  list.SetSortType(stText);
  {
    TListItems::UpdateLock hold(list.Items());
    for (const char* name : {"b", "d", "a", "c"}) AddRow(list, name);
  }
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"d", "c", "b", "a"}));
  AddRow(list, "bb");  // outside the update: placed by the handler too
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"d", "c", "bb", "b", "a"}));
  ASSERT_FALSE(data_seen.empty());
  EXPECT_TRUE(std::all_of(data_seen.begin(), data_seen.end(), [](auto d) { return d == 0; }));
}

TEST_F(ListViewSortTest, DataSortModeSortsWhenDataIsSet) {
  list.OnCompare = [](TObject*, TListItem* a, TListItem* b, std::intptr_t, int& compare) {
    compare = static_cast<int>(TagOf(a) - TagOf(b));
  };
  list.SetSortType(stData);
  for (std::intptr_t tag : {3, 1, 2}) {
    TListItem* row = list.Items().Add();
    row->SetData(Tag(tag));
    row->SetCaption("x");  // no trigger in this mode
  }
  EXPECT_EQ(Tags(list), (std::vector<std::intptr_t>{1, 2, 3}));
}

int BySubItem0(TListItem* a, TListItem* b, std::intptr_t lParam) {
  const int c = CompareStr(a->SubItems()[0], b->SubItems()[0]);
  return lParam == 1 ? -c : c;
}

TEST_F(ListViewSortTest, CustomSortUsesTheRoutineStablyAndCaptionsResortAfter) {
  list.SetSortType(stText);
  AddRow(list, "a", {"2"})->SetData(Tag(0));
  AddRow(list, "b", {"1"})->SetData(Tag(1));
  AddRow(list, "c", {"2"})->SetData(Tag(2));
  AddRow(list, "d", {"0"})->SetData(Tag(3));
  EXPECT_TRUE(list.CustomSort(BySubItem0, 1));  // descending, ties in their order
  EXPECT_EQ(Tags(list), (std::vector<std::intptr_t>{0, 2, 1, 3}));
  EXPECT_TRUE(list.CustomSort(BySubItem0, 0));
  EXPECT_EQ(Tags(list), (std::vector<std::intptr_t>{3, 1, 0, 2}));
  ExpectIndexesMatchPositions(list);
  // In the text sort mode the next caption set puts all rows in caption order.
  list.Items().Item(0)->SetCaption("e");
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a", "b", "c", "e"}));
}

TEST_F(ListViewSortTest, CustomSortWithAnEmptyRoutineSortsByCaption) {
  for (const char* name : {"c", "a", "b"}) AddRow(list, name);
  EXPECT_TRUE(list.CustomSort(nullptr, 0));
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ListViewSortTest, CustomSortSurvivesARoutineThatIsNoOrder) {
  const std::vector<std::string> names = RandomNames(500, 3);
  AddTagged(names);
  std::mt19937 gen(11);
  list.CustomSort(
      [&](TListItem*, TListItem*, std::intptr_t) { return static_cast<int>(gen() % 3) - 1; }, 0);
  std::vector<std::intptr_t> tags = Tags(list);
  std::sort(tags.begin(), tags.end());
  std::vector<std::intptr_t> all(names.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::intptr_t>(i);
  EXPECT_EQ(tags, all);
  ExpectIndexesMatchPositions(list);
}

TEST_F(ListViewSortTest, ARoutineThatThrowsLeavesTheOrder) {
  for (const char* name : {"c", "a", "b"}) AddRow(list, name);
  int calls = 0;
  EXPECT_THROW(list.CustomSort(
                   [&](TListItem* a, TListItem* b, std::intptr_t) {
                     if (++calls == 2) throw Exception("stop");
                     return CompareStr(a->Caption(), b->Caption());
                   },
                   0),
               Exception);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(ListViewSortTest, RowsCannotBeAddedFromACompareRoutine) {
  AddRow(list, "b");
  AddRow(list, "a");
  EXPECT_THROW(list.CustomSort(
                   [&](TListItem*, TListItem*, std::intptr_t) {
                     list.Items().Add();
                     return 0;
                   },
                   0),
               EInvalidOperation);
  EXPECT_EQ(list.Items().Count(), 2);
}

// The keyed column sort: ascending and descending, equal texts in their order.
struct KeyedCase {
  bool descending;
  std::vector<std::intptr_t> tags;
};
void PrintTo(const KeyedCase& c, std::ostream* os) {
  *os << (c.descending ? "descending" : "ascending");
}
class SortByTest : public ListViewSortTest, public ::testing::WithParamInterface<KeyedCase> {
 protected:
  void SetUp() override {
    // Sizes as the Size column shows them, and folders ("Directory").
    const std::vector<std::pair<std::string, std::string>> rows = {
        {" sub", "Directory"}, {"b.txt", "      20"}, {"a.txt", "       3"},
        {" .", "Directory"},   {"c.txt", "      20"}, {"d.txt", "     100"}};
    for (std::size_t i = 0; i < rows.size(); ++i)
      AddRow(list, rows[i].first, {rows[i].second})->SetData(Tag(static_cast<std::intptr_t>(i)));
  }
};

TEST_P(SortByTest, ByTextFunction) {
  list.SortBy([](const TListItem& row) { return row.SubItems().StringView(0); },
              GetParam().descending);
  EXPECT_EQ(Tags(list), GetParam().tags);
  ExpectIndexesMatchPositions(list);
}

TEST_P(SortByTest, ByReadyKeys) {
  std::vector<std::string> keys;
  for (int i = 0; i < list.Items().Count(); ++i)
    keys.push_back(SortKey(list.Items().Item(i)->SubItems()[0]));
  list.SortByKeys(std::move(keys), GetParam().descending);
  EXPECT_EQ(Tags(list), GetParam().tags);
}

INSTANTIATE_TEST_SUITE_P(Directions, SortByTest,
                         ::testing::Values(KeyedCase{false, {2, 1, 4, 5, 0, 3}},
                                           KeyedCase{true, {0, 3, 5, 1, 4, 2}}));

// Sorts by text of every shape a column shows: in order already, few texts
// repeated (also spelled differently but equal), all different, and texts that
// repeat at first and then stop repeating.
struct TextShape {
  const char* name;
  std::vector<std::string> (*make)();
};
void PrintTo(const TextShape& s, std::ostream* os) { *os << s.name; }

std::vector<std::string> Repeated(std::size_t n, std::size_t different, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::size_t> pick(0, different - 1);
  std::vector<std::string> texts(n);
  // "e" with an acute accent, composed and decomposed: equal texts, other bytes.
  for (auto& t : texts) {
    const std::size_t k = pick(gen);
    t = std::to_string(k % 50) + (k % 3 == 0 ? "\xC3\xA9" : k % 3 == 1 ? "e\xCC\x81" : "E");
  }
  return texts;
}

const TextShape kTextShapes[] = {
    {"one text", [] { return std::vector<std::string>(500, "        0KB"); }},
    {"ascending with runs",
     [] {
       auto t = Repeated(1500, 90, 1);
       std::stable_sort(t.begin(), t.end(),
                        [](const auto& a, const auto& b) { return CompareStr(a, b) < 0; });
       return t;
     }},
    {"descending with runs",
     [] {
       auto t = Repeated(1500, 90, 2);
       std::stable_sort(t.begin(), t.end(),
                        [](const auto& a, const auto& b) { return CompareStr(a, b) > 0; });
       return t;
     }},
    {"in byte order, not in text order",
     [] {
       auto t = Repeated(1500, 90, 7);
       for (std::size_t i = 0; i < t.size(); i += 2) t[i][0] = i % 4 == 0 ? 'a' : 'B';
       std::stable_sort(t.begin(), t.end());
       return t;
     }},
    {"few different", [] { return Repeated(3000, 150, 3); }},
    {"mostly different", [] { return RandomNames(3000, 4); }},
    {"repeated, then all different",
     [] {
       auto t = Repeated(2000, 6, 5);
       for (auto& name : RandomNames(1200, 6)) t.push_back(name + "x" + std::to_string(t.size()));
       return t;
     }},
    // Too many for the keys of all at once: keyed and merged in runs, with
    // equal texts in every run.
    {"half all different, half repeated, in many rows",
     [] {
       std::vector<std::string> t = RandomNames(300000, 8);
       for (std::size_t i = 0; i < t.size(); ++i)
         t[i] = i % 2 == 0 ? "x" + std::to_string(i % 1000) : t[i] + "-" + std::to_string(i);
       return t;
     }},
};

class SortByTextShapes : public ListViewSortTest,
                         public ::testing::WithParamInterface<std::tuple<TextShape, bool>> {};

TEST_P(SortByTextShapes, GiveTheStableCompareStrOrder) {
  const auto& [shape, descending] = GetParam();
  const std::vector<std::string> texts = shape.make();
  for (std::size_t i = 0; i < texts.size(); ++i)
    AddRow(list, "row", {texts[i]})->SetData(Tag(static_cast<std::intptr_t>(i)));
  std::vector<std::intptr_t> expected(texts.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::intptr_t>(i);
  std::stable_sort(expected.begin(), expected.end(), [&](std::intptr_t a, std::intptr_t b) {
    const int c =
        CompareStr(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)]);
    return descending ? c > 0 : c < 0;
  });
  list.SortBy([](const TListItem& row) { return row.SubItems().StringView(0); }, descending);
  EXPECT_EQ(Tags(list), expected);
  ExpectIndexesMatchPositions(list);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SortByTextShapes,
                         ::testing::Combine(::testing::ValuesIn(kTextShapes), ::testing::Bool()));

TEST_F(ListViewSortTest, SortByTextCannotChangeTheRows) {
  for (const char* name : {"b", "a"}) AddRow(list, name);
  EXPECT_THROW(list.SortBy(
                   [&](const TListItem& row) -> std::string_view {
                     list.Items().Add();
                     return row.CaptionView();
                   },
                   false),
               EInvalidOperation);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ListViewSortTest, KeyedSortAgreesWithCompareStrOnLongSharedPrefixes) {
  // Keys that differ only after their first eight bytes, or only in length.
  const std::vector<std::string> names = {"prefix12b",  "prefix12",     "prefix12a", "prefix1",
                                          "prefix12ab", "prefix12\x01", "p"};
  AddTagged(names);
  list.SortBy([](const TListItem& row) { return std::string_view(row.CaptionView()); }, false);
  EXPECT_EQ(Tags(list), StableCaptionOrder(names));
}

TEST_F(ListViewSortTest, SortByKeysHandlesKeysOfEveryLength) {
  const std::string huge(70'000, 'k');  // longer than a block of the key store
  std::vector<std::string> keys = {
      huge + "b", "", "short", huge + "a", std::string(9, 'k'), huge + "b", std::string("\0\0", 2),
      huge};
  for (std::size_t i = 0; i < keys.size(); ++i)
    AddRow(list, "row")->SetData(Tag(static_cast<std::intptr_t>(i)));
  std::vector<std::intptr_t> expected(keys.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::intptr_t>(i);
  std::stable_sort(expected.begin(), expected.end(), [&](std::intptr_t a, std::intptr_t b) {
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
  });
  list.SortByKeys(keys, false);
  EXPECT_EQ(Tags(list), expected);
}

TEST_F(ListViewSortTest, SortByKeysWithTheWrongCountChangesNothing) {
  for (const char* name : {"b", "a"}) AddRow(list, name);
  EXPECT_THROW(list.SortByKeys({"x"}, false), EListError);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"b", "a"}));
}

}  // namespace
}  // namespace dv::test
