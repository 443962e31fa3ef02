// Clipboard and search at a million typical rows: copying every row (block and text),
// pasting 100,000 rows into the middle with Check Name on, a find next that finds
// nothing, and a replace all that renames every row.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_BENCH=ON
//   ninja -C build-bench clipboard_bench && build-bench/bench/clipboard_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/coordinates.h"
#include "core/edit_step.h"
#include "core/row_operations.h"
#include "editing/clipboard_block.h"
#include "editing/find_replace.h"
#include "editing/received_rows.h"

namespace quill {
namespace {

constexpr int kRows = 1000000;
constexpr int kPastedRows = 100000;

std::u16string Numbered(std::u16string_view prefix, int i) {
  std::u16string text(prefix);
  for (int d = 1000000; d >= 1; d /= 10) text.push_back(static_cast<char16_t>(u'0' + (i / d) % 10));
  return text;
}

std::unique_ptr<Document> TypicalRows(int rows, std::u16string_view prefix) {
  auto doc = std::make_unique<Document>();
  doc->table.Reserve(rows);
  for (int i = 0; i < rows; ++i) {
    const std::u16string name = Numbered(prefix, i);
    const std::u16string lng = FormatCoordinate(doc->display, Axis::Lng, -3.70379 + (i % 1000) * 0.001);
    const std::u16string lat = FormatCoordinate(doc->display, Axis::Lat, 40.41678 + (i % 777) * 0.001);
    const std::u16string_view cells[kDataColumnCount] = {name, lng, lat, u"+34 912 345 678", u"Calle Mayor 12, Madrid"};
    doc->table.SetDataCells(doc->table.InsertRow(kAppendRow), cells);
  }
  return doc;
}

std::vector<int> AllRows(int n) {
  std::vector<int> rows(n);
  for (int i = 0; i < n; ++i) rows[i] = i;
  return rows;
}

void BM_CopyAllRows(benchmark::State& state) {
  auto doc = TypicalRows(kRows, u"Gasolinera Repsol ");
  const std::vector<int> rows = AllRows(kRows);
  std::size_t bytes = 0, capacity = 0;
  for (auto _ : state) {
    auto copied = CopyRowsOut(*doc, rows);
    bytes = copied->block.size();
    capacity = copied->block.capacity();
    benchmark::DoNotOptimize(copied);
  }
  state.counters["block_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["held_per_byte"] = static_cast<double>(capacity) / static_cast<double>(bytes);
}
BENCHMARK(BM_CopyAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Decoding the block, then inserting its rows as one undo step before row 500,000.
void BM_Paste100kRows(benchmark::State& state) {
  auto source = TypicalRows(kPastedRows, u"Farmacia Central ");
  const std::vector<std::uint8_t> block = CopyRowsOut(*source, AllRows(kPastedRows))->block;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = TypicalRows(kRows, u"Gasolinera Repsol ");
    doc->display.check_name = true;
    state.ResumeTiming();
    auto records = DecodeBlock(block, BlockLayout::FiveTexts);
    EditStep step(*doc);
    const ReceivedRows received = InsertReceivedRows(*doc, kRows / 2, *records, true, nullptr);
    if (received.inserted != kPastedRows) state.SkipWithError("rows missing");
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Paste100kRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindNextNothing(benchmark::State& state) {
  auto doc = TypicalRows(kRows, u"Gasolinera Repsol ");
  SearchSettings s;
  s.find = u"ZARAGOZA";
  for (auto _ : state) {
    if (FindNext(*doc, s, 0, false) != -1) state.SkipWithError("found");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FindNextNothing)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every name changes, each checked against all others (Check Name on); the journal
// keeps every old name.
void BM_ReplaceAllNames(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = TypicalRows(kRows, u"Gasolinera Repsol ");
    doc->display.check_name = true;
    SearchSettings s;
    s.find = u"repsol";
    s.replace = u"Cepsa";
    state.ResumeTiming();
    if (!ReplaceInRows(*doc, s, 0, true)) state.SkipWithError("nothing replaced");
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplaceAllNames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
