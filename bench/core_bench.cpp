// The document core at a million rows: insertion as a reader does it, memory, deleting
// every row and undoing that, and sorting with its undo.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_BENCH=ON
//   ninja -C build-bench core_bench && build-bench/bench/core_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/document.h"
#include "core/row_block_arena.h"
#include "core/row_operations.h"
#include "core/sorting.h"
#include "core/undo_redo.h"

namespace quill {
namespace {

// QUILL_BENCH_ROWS overrides the row count for a quick look.
const int kRows = [] {
  const char* env = std::getenv("QUILL_BENCH_ROWS");
  return env && std::atoi(env) > 0 ? std::atoi(env) : 1000000;
}();

// Peak resident set of the process, in bytes (VmHWM).
double PeakRssBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  return 0;
}

std::u16string Widen(const char* s) {
  std::u16string out;
  for (; *s; ++s) out.push_back(static_cast<unsigned char>(*s));
  return out;
}

// A typical row: a 25-character name, two coordinates, a phone on one row in three.
// The texts are made outside the row operations' cost as far as possible: names by
// writing digits into one buffer, coordinates from small prepared pools.
void AppendTypicalRows(Document& doc, int rows) {
  static const auto pool = [] {
    std::vector<std::u16string> lng, lat;
    char buf[32];
    for (int i = 0; i < 1000; ++i) {
      std::snprintf(buf, sizeof buf, "%.5f", -3.70379 + i * 0.00731);
      lng.push_back(Widen(buf));
      std::snprintf(buf, sizeof buf, "%.5f", 40.41678 - i * 0.00417);
      lat.push_back(Widen(buf));
    }
    return std::make_pair(lng, lat);
  }();
  doc.journal.SetState(JournalState::Replaying);
  std::u16string name = u"Gasolinera Repsol 0000000";
  for (int i = 0; i < rows; ++i) {
    // Scattered numbers, so that a sort by name has work to do.
    unsigned n = static_cast<unsigned>((static_cast<unsigned long long>(i) * 7919u) % 10000000u);
    for (std::size_t k = name.size(); k-- > name.size() - 7; n /= 10) name[k] = static_cast<char16_t>(u'0' + n % 10);
    const int row = InsertPoiRow(doc, kAppendRow, name, false);
    SetCoordinateCell(doc, kColLng, pool.first[i % 1000], row, true);
    SetCoordinateCell(doc, kColLat, pool.second[(i * 7) % 1000], row, true);
    if (i % 3 == 0) SetPhoneCell(doc, u"+34 912 345 678", row);
  }
}

void BM_InsertMillionRows(benchmark::State& state) {
  std::size_t table_bytes = 0, chunk_bytes = 0;
  for (auto _ : state) {
    Document doc;
    AppendTypicalRows(doc, kRows);
    table_bytes = doc.table.MemoryUsage();
    chunk_bytes = RowBlockChunkCount() * kRowBlockChunkBytes;
    state.PauseTiming();
    doc = Document();
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
  state.counters["table_MiB"] = table_bytes / 1048576.0;
  state.counters["table_bytes_per_row"] = static_cast<double>(table_bytes) / kRows;
  // The arena's chunks as mapped, holes and unused tails included.
  state.counters["row_chunks_MiB"] = chunk_bytes / 1048576.0;
  state.counters["peak_rss_MiB"] = PeakRssBytes() / 1048576.0;
}
BENCHMARK(BM_InsertMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The delete command's loop over a selection of every row (argument 1) or every
// second row (2), then one undo and one redo.
void BM_DeleteAllAndUndo(benchmark::State& state) {
  const int stride = static_cast<int>(state.range(0));
  double delete_s = 0, undo_s = 0, redo_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Document doc;
    AppendTypicalRows(doc, kRows);
    for (int r = 0; r < kRows; r += stride) doc.table.SetSelected(r, true);
    state.ResumeTiming();

    auto t = std::chrono::steady_clock::now();
    doc.journal.SetState(JournalState::NewStep);
    for (int r = doc.table.FirstSelected(); r >= 0; r = doc.table.NextSelected(r - 1)) DeletePoiRow(doc, r);
    delete_s = Seconds(t);
    t = std::chrono::steady_clock::now();
    Undo(doc);
    undo_s = Seconds(t);
    t = std::chrono::steady_clock::now();
    Redo(doc);
    redo_s = Seconds(t);
    benchmark::DoNotOptimize(doc.table.RowCount());

    state.PauseTiming();
    doc = Document();
    state.ResumeTiming();
  }
  state.counters["delete_s"] = delete_s;
  state.counters["undo_s"] = undo_s;
  state.counters["redo_s"] = redo_s;
  state.counters["peak_rss_MiB"] = PeakRssBytes() / 1048576.0;
}
BENCHMARK(BM_DeleteAllAndUndo)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Sorting by name (natural order) and by longitude, each recorded, then both undone.
void BM_SortMillionRows(benchmark::State& state) {
  double by_name_s = 0, by_lng_s = 0, undo_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Document doc;
    AppendTypicalRows(doc, kRows);
    state.ResumeTiming();

    auto t = std::chrono::steady_clock::now();
    SortTable(doc, kColName, true, true);
    by_name_s = Seconds(t);
    t = std::chrono::steady_clock::now();
    SortTable(doc, kColLng, false, true);
    by_lng_s = Seconds(t);
    t = std::chrono::steady_clock::now();
    Undo(doc);
    Undo(doc);
    undo_s = Seconds(t);
    benchmark::DoNotOptimize(doc.table.IdOf(0));

    state.PauseTiming();
    doc = Document();
    state.ResumeTiming();
  }
  state.counters["sort_name_s"] = by_name_s;
  state.counters["sort_lng_s"] = by_lng_s;
  state.counters["undo_both_s"] = undo_s;
}
BENCHMARK(BM_SortMillionRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
