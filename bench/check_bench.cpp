// The POI check over large tables: the empty-coordinates pass over a million rows,
// deleting 100k results from a million-row table, and the near and similar passes
// listing every group of 100k POIs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/document.h"
#include "core/row_operations.h"
#include "editing/check_run.h"

namespace quill {
namespace {

// Widens each char to one char16_t, which keeps its meaning only for ASCII text, as every text
// built here is.
std::u16string Text(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// `rows` POIs in towns of fifty; every `empty_every`-th row has no coordinates.
void Fill(Document& doc, int rows, int empty_every) {
  static const char* kinds[] = {"Bar", "Restaurante", "Farmacia", "Gasolinera", "Hotel", "Museo", "Parking"};
  static const char* streets[] = {"Mayor", "del Puerto", "Real", "San Juan", "Nueva", "del Carmen", "Gran Via"};
  // A fixed seed, so every run builds the same table.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> town_lat(36.5, 43.5), town_lng(-8.5, 3), near(-0.01, 0.01);
  // The whole fill runs in Replaying state. NewStep is set again once every row is in.
  doc.journal.SetState(JournalState::Replaying);
  double lat = 0, lng = 0;
  char buf[64];
  for (int r = 0; r < rows; ++r) {
    // Every fiftieth row picks a new town centre. Each row's coordinates then fall within 0.01
    // degrees of it, so the rows of one town lie close together.
    if (r % 50 == 0) lat = town_lat(rng), lng = town_lng(rng);
    // Names such as "Bar Real 123" come from 7 kinds, 7 streets and 400 numbers, so names repeat
    // across a large table.
    std::snprintf(buf, sizeof buf, "%s %s %d", kinds[rng() % 7], streets[rng() % 7], static_cast<int>(rng() % 400));
    const int row = InsertPoiRow(doc, kAppendRow, Text(buf), false);
    // With empty_every 100, rows 0, 100, 200 and so on keep only their name; zero leaves every row
    // with coordinates.
    if (empty_every && r % empty_every == 0) continue;
    std::snprintf(buf, sizeof buf, "%.5f", lng + near(rng));
    SetPoiCell(doc, row, kColLng, Text(buf));
    std::snprintf(buf, sizeof buf, "%.5f", lat + near(rng));
    SetPoiCell(doc, row, kColLat, Text(buf));
  }
  doc.journal.SetState(JournalState::NewStep);
}

// Start yields the first outcome and Continue each next, until something other than Group comes
// back. The items of every group are summed so that the walk cannot be optimised away.
void AllGroups(Document& doc, const CheckPoisOptions& o) {
  CheckRun run(doc, o);
  std::size_t items = 0;
  for (CheckOutcome c = run.Start(nullptr); c == CheckOutcome::Group; c = run.Continue(nullptr))
    items += run.items().size();
  benchmark::DoNotOptimize(items);
}

void BM_EmptyCoordinatesMillion(benchmark::State& state) {
  Document doc;
  // One row in a hundred, 10,000 of the million, has no coordinates.
  Fill(doc, 1000000, 100);
  CheckPoisOptions o;
  o.empty_coordinates = true;
  for (auto _ : state) {
    CheckRun run(doc, o);
    benchmark::DoNotOptimize(run.Start(nullptr));
  }
}
BENCHMARK(BM_EmptyCoordinatesMillion)->Unit(benchmark::kMillisecond);

void BM_DeleteAllResults100kOfMillion(benchmark::State& state) {
  for (auto _ : state) {
    // Building the table and running the check are left out of the timing, so that only DeleteRows
    // is measured.
    state.PauseTiming();
    {
      Document doc;
      // Every tenth row lacks coordinates, which gives the 100,000 results.
      Fill(doc, 1000000, 10);
      CheckPoisOptions o;
      o.empty_coordinates = true;
      CheckRun run(doc, o);
      run.Start(nullptr);
      std::vector<RowId> ids;
      for (const CheckItem& item : run.items()) ids.push_back(item.id);
      state.ResumeTiming();
      run.DeleteRows(ids);
      benchmark::DoNotOptimize(run.items().size());
      // Freeing the million rows is no part of the deletion.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
// One iteration, since each iteration rebuilds a million rows.
BENCHMARK(BM_DeleteAllResults100kOfMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NearAllGroups100k(benchmark::State& state) {
  Document doc;
  Fill(doc, 100000, 0);
  CheckPoisOptions o;
  o.near_distances = true;
  o.threshold = 50;
  for (auto _ : state) AllGroups(doc, o);
}
BENCHMARK(BM_NearAllGroups100k)->Unit(benchmark::kMillisecond);

void BM_SimilarAllGroups100k(benchmark::State& state) {
  Document doc;
  Fill(doc, 100000, 0);
  CheckPoisOptions o;
  o.similar_names = true;
  for (auto _ : state) AllGroups(doc, o);
}
BENCHMARK(BM_SimilarAllGroups100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
