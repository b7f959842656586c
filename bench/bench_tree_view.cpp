// The tree view with one large folder: adding its children, sorting them,
// the walks a front end makes and the collapse that discards them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/TreeView.h"

namespace {

using dv::TCustomTreeView;
using dv::TTreeNode;

// Folder-like names in scan order: mixed case, shared prefixes, some ties.
std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(n));
  unsigned seed = 12345;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    std::string s = (seed >> 20) % 2 ? "Folder " : "folder_";
    s += static_cast<char>('a' + (seed >> 8) % 26);
    s += std::to_string((seed >> 12) % 5000);
    names.push_back(std::move(s));
  }
  return names;
}

void Fill(TCustomTreeView& tree, TTreeNode* parent, const std::vector<std::string>& names) {
  dv::TTreeUpdateGuard hold(tree);
  for (const auto& name : names) tree.Items().AddChild(parent, name);
}

void BM_AddChildren(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TCustomTreeView tree(nullptr);
    TTreeNode* parent = tree.Items().AddChild(nullptr, "C:");
    Fill(tree, parent, names);
    benchmark::DoNotOptimize(parent->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddChildren)->Arg(1000)->Arg(10000);

void BM_SortChildren(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  std::unique_ptr<TCustomTreeView> kept;  // destroyed while the timer is paused
  for (auto _ : state) {
    state.PauseTiming();
    kept.reset();
    kept = std::make_unique<TCustomTreeView>(nullptr);
    TCustomTreeView& tree = *kept;
    TTreeNode* parent = tree.Items().AddChild(nullptr, "C:");
    Fill(tree, parent, names);
    state.ResumeTiming();
    tree.SortChildren(parent);
    benchmark::DoNotOptimize(parent->GetFirstChild());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortChildren)->Arg(1000)->Arg(10000);

// Adding, sorting and then the walk a model makes: every child's index and
// the document-order items.
void BM_AddSortAndWalk(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TCustomTreeView tree(nullptr);
    TTreeNode* parent = tree.Items().AddChild(nullptr, "C:");
    Fill(tree, parent, names);
    tree.SortChildren(parent);
    long sum = 0;
    for (int i = 0; i < parent->Count(); ++i) sum += parent->Item(i)->Index();
    for (int i = 0; i < tree.Items().Count(); ++i) sum += tree.Items()[i]->Level();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddSortAndWalk)->Arg(10000);

// Deleting children one by one from the middle, querying indexes between.
void BM_DeleteAndIndex(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  std::unique_ptr<TCustomTreeView> kept;  // destroyed while the timer is paused
  for (auto _ : state) {
    state.PauseTiming();
    kept.reset();
    kept = std::make_unique<TCustomTreeView>(nullptr);
    TCustomTreeView& tree = *kept;
    TTreeNode* parent = tree.Items().AddChild(nullptr, "C:");
    Fill(tree, parent, names);
    state.ResumeTiming();
    for (int k = 0; k < 100; ++k) {
      parent->Item(parent->Count() / 2)->Delete();
      benchmark::DoNotOptimize(parent->GetLastChild()->Index());
    }
  }
}
BENCHMARK(BM_DeleteAndIndex)->Arg(10000);

void BM_CollapseReset(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  std::unique_ptr<TCustomTreeView> kept;  // destroyed while the timer is paused
  for (auto _ : state) {
    state.PauseTiming();
    kept.reset();
    kept = std::make_unique<TCustomTreeView>(nullptr);
    TCustomTreeView& tree = *kept;
    TTreeNode* parent = tree.Items().AddChild(nullptr, "C:");
    Fill(tree, parent, names);
    parent->Expand();
    state.ResumeTiming();
    tree.CollapseReset(parent);
    benchmark::DoNotOptimize(parent->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollapseReset)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
