// Coordinates and distances at a million rows: refreshing every distance (base and
// adjacent mode, texts changed or unchanged), switching the coordinate form, and the
// per-coordinate conversions readers and writers make.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_BENCH=ON
//   ninja -C build-bench distances_bench && build-bench/bench/distances_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/coordinates.h"
#include "core/distances.h"

namespace quill {
namespace {

constexpr int kRows = 1000000;

double LngOf(int i) { return -3.70379 + (i % 1000) * 0.001; }
double LatOf(int i) { return 40.41678 + (i % 777) * 0.001; }

Document& MillionRows() {
  static Document* doc = [] {
    auto* d = new Document;
    d->display.show_distance = true;
    d->table.Reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      int row = d->table.InsertRow(kAppendRow);
      d->table.SetCell(row, kColName, u"Gasolinera Repsol 0000000");
      d->table.SetCell(row, kColLng, FormatCoordinate(d->display, Axis::Lng, LngOf(i)));
      d->table.SetCell(row, kColLat, FormatCoordinate(d->display, Axis::Lat, LatOf(i)));
    }
    return d;
  }();
  return *doc;
}

// Every text changes: the unit flips on each pass.
void BM_RefreshChangingUnit(benchmark::State& state) {
  Document& doc = MillionRows();
  doc.display.adjacent_distances = state.range(0) != 0;
  SetBaseRow(doc, 0, false);
  for (auto _ : state) ToggleMetricUnit(doc);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RefreshChangingUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

// The refresh after an edit elsewhere: the same texts again.
void BM_RefreshUnchanged(benchmark::State& state) {
  Document& doc = MillionRows();
  doc.display.adjacent_distances = state.range(0) != 0;
  SetBaseRow(doc, 0, false);
  for (auto _ : state) RefreshDistances(doc, -1, false);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RefreshUnchanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ToggleDmsFormat(benchmark::State& state) {
  Document& doc = MillionRows();
  for (auto _ : state) ToggleDmsFormat(doc);
  state.SetItemsProcessed(state.iterations() * kRows * 2);
}
BENCHMARK(BM_ToggleDmsFormat)->Unit(benchmark::kMillisecond)->Iterations(4);

// What a reader does per coordinate (range check and display text) and a writer
// (device units from the display text).
void BM_CheckAndToE5(benchmark::State& state) {
  DisplaySettings s;
  std::vector<std::int32_t> units(kRows);
  for (int i = 0; i < kRows; ++i) units[i] = static_cast<std::int32_t>(LngOf(i) * 100000);
  for (auto _ : state) {
    long long sum = 0;
    for (int i = 0; i < kRows; ++i) {
      std::optional<std::u16string> text = CheckCoordinate(s, Axis::Lng, units[i], true);
      sum += CoordinateToE5(*text);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CheckAndToE5)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ParseCoordinateInput(benchmark::State& state) {
  DisplaySettings s;
  const std::u16string inputs[] = {u"40 25 30 N", u"W3\u00B030'", u"-3.70379", u"40\u00B0 25' 30.5\" n"};
  for (auto _ : state) {
    for (int i = 0; i < kRows / 10; ++i) benchmark::DoNotOptimize(ParseCoordinateInput(s, inputs[i & 3], std::nullopt));
  }
  state.SetItemsProcessed(state.iterations() * kRows / 10);
}
BENCHMARK(BM_ParseCoordinateInput)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
