// Rows and their texts under a long random run of changes, checked after
// every change against plain vectors (in caption order too): rows and texts share packed storage
// whose pieces are freed and reused, which only many mixed changes exercise
// (texts that grow, shrink, empty out or pass the largest packed size; rows
// deleted one by one, cleared, or deleted from a deletion handler).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "list_view_support.h"
#include "platform/controls/ListView.h"
#include "platform/text/Locale.h"

namespace dv::test {
namespace {

struct ModelRow {
  TListItem* row;
  std::string caption;
  std::vector<std::string> texts;
  int image;
};

class RandomRowChanges : public ListViewTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  std::mt19937 random{GetParam()};
  std::vector<ModelRow> model;
  int made = 0;

  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }

  // Mostly short texts, now and then empty or longer than any packed piece.
  std::string Text() {
    const int kind = Pick(10);
    const std::size_t length = kind == 0 ? 0 : kind == 1 ? 300 + Pick(900) : Pick(40);
    std::string text(length, static_cast<char>('a' + made++ % 26));
    // A few letters that the caption order weighs apart: case, blanks, hyphens.
    for (int k = Pick(3); k > 0 && length > 0; --k)
      text[static_cast<std::size_t>(Pick(static_cast<int>(length)))] = " -Ab'"[Pick(5)];
    return text;
  }

  void Check(int step) const {
    ASSERT_EQ(list.Items().Count(), static_cast<int>(model.size())) << "step " << step;
    for (std::size_t i = 0; i < model.size(); ++i) {
      const TListItem* row = list.Items()[static_cast<int>(i)];
      const ModelRow& want = model[i];
      ASSERT_EQ(row, want.row) << "step " << step << " row " << i;
      ASSERT_EQ(row->Index(), static_cast<int>(i)) << "step " << step;
      ASSERT_EQ(std::string(row->Caption()), want.caption) << "step " << step << " row " << i;
      ASSERT_EQ(row->Caption().c_str()[want.caption.size()], '\0') << "step " << step;
      ASSERT_EQ(row->ImageIndex(), want.image) << "step " << step;
      ASSERT_EQ(row->SubItems().Count(), static_cast<int>(want.texts.size())) << "step " << step;
      for (std::size_t t = 0; t < want.texts.size(); ++t)
        ASSERT_EQ(row->SubItems()[static_cast<int>(t)], want.texts[t])
            << "step " << step << " row " << i << " text " << t;
    }
  }

  // In caption order: the same rows with the same texts, each at its place.
  void CheckSorted(int step) const {
    ASSERT_EQ(list.Items().Count(), static_cast<int>(model.size())) << "step " << step;
    for (const ModelRow& want : model) {
      const int at = want.row->Index();
      ASSERT_TRUE(at >= 0 && at < list.Items().Count()) << "step " << step;
      ASSERT_EQ(list.Items()[at], want.row) << "step " << step;
      ASSERT_EQ(std::string(want.row->Caption()), want.caption) << "step " << step;
      ASSERT_EQ(want.row->SubItems().Count(), static_cast<int>(want.texts.size()));
      for (std::size_t t = 0; t < want.texts.size(); ++t)
        ASSERT_EQ(want.row->SubItems()[static_cast<int>(t)], want.texts[t]) << "step " << step;
    }
    for (int i = 1; i < list.Items().Count(); ++i)
      ASSERT_LE(CompareStr(list.Items()[i - 1]->Caption(), list.Items()[i]->Caption()), 0)
          << "step " << step << " rows " << i - 1 << ", " << i;
  }

  void Change() {
    const int n = static_cast<int>(model.size());
    const int what = n == 0 ? 0 : Pick(100);
    if (what < 30) {  // a new row with its texts
      ModelRow added{list.Items().Add(), Text(), {}, Pick(5) - 1};
      added.row->SetCaption(added.caption);
      added.row->SetImageIndex(added.image);
      for (int t = Pick(5); t > 0; --t) {
        added.texts.push_back(Text());
        added.row->SubItems().Add(added.texts.back());
      }
      model.push_back(std::move(added));
      return;
    }
    ModelRow& at = model[static_cast<std::size_t>(Pick(n))];
    const int count = static_cast<int>(at.texts.size());
    if (what < 45) {
      at.caption = Text();
      at.row->SetCaption(at.caption);
    } else if (what < 60) {
      at.texts.push_back(Text());
      at.row->SubItems().Add(at.texts.back());
    } else if (what < 72 && count > 0) {
      const int t = Pick(count);
      at.texts[static_cast<std::size_t>(t)] = Text();
      at.row->SubItems().SetStrings(t, at.texts[static_cast<std::size_t>(t)]);
    } else if (what < 80 && count > 0) {
      const int t = Pick(count);
      at.texts.erase(at.texts.begin() + t);
      at.row->SubItems().Delete(t);
    } else if (what < 83) {
      at.texts.clear();
      at.row->SubItems().Clear();
    } else if (what < 99 || Pick(3) != 0) {
      const int index = Pick(n);
      const int shown = model[static_cast<std::size_t>(index)].row->Index();
      model.erase(model.begin() + index);
      list.Items().Delete(shown);
    } else {
      model.clear();
      list.Items().Clear();
    }
  }
};

TEST_P(RandomRowChanges, EveryRowKeepsItsOwnTexts) {
  // A deletion handler that rewrites the leaving row, as handlers may.
  int deleted = 0;
  list.OnDeletion = [&](TObject*, TListItem* row) {
    ++deleted;
    row->SetCaption(std::string(deleted % 700, 'x'));
    row->SubItems().Add("leaving");
  };
  for (int step = 0; step < 4000; ++step) {
    Change();
    Check(step);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(deleted, 0);
}

TEST_P(RandomRowChanges, InCaptionOrderEveryRowStandsInItsPlace) {
  list.SetSortType(stText);
  for (int step = 0; step < 3000; ++step) {
    Change();
    CheckSorted(step);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRowChanges, ::testing::Values(1u, 2u, 3u, 20261222u));

}  // namespace
}  // namespace dv::test
