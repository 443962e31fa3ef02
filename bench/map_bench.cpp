// The map page and its messages over large tables: building the page for 10k and 100k
// rows, and a marker drag applied to a 100k-row table (the row found by its values).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/document.h"
#include "core/row_operations.h"
#include "online/map_host.h"
#include "online/map_page.h"

namespace quill {
namespace {

std::u16string Text(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Names and comments carry quotes and angle brackets, as real files do.
void Fill(Document& doc, int rows) {
  static const char* kinds[] = {"Bar", "Restaurante", "Farmacia", "Gasolinera", "Hotel", "Museo", "Parking"};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> lat(36.5, 43.5), lng(-8.5, 3);
  doc.journal.SetState(JournalState::Replaying);
  char buf[96];
  for (int r = 0; r < rows; ++r) {
    std::snprintf(buf, sizeof buf, "%s O'Donnell <%d>", kinds[rng() % 7], r);
    const int row = InsertPoiRow(doc, kAppendRow, Text(buf), false);
    std::snprintf(buf, sizeof buf, "%.5f", lng(rng));
    SetPoiCell(doc, row, kColLng, Text(buf));
    std::snprintf(buf, sizeof buf, "%.5f", lat(rng));
    SetPoiCell(doc, row, kColLat, Text(buf));
    SetPoiCell(doc, row, kColPhone, u"+34 910 000 000");
    std::snprintf(buf, sizeof buf, "Calle \"Mayor\" %d & plaza", r);
    SetPoiCell(doc, row, kColComment, Text(buf));
  }
  doc.journal.SetState(JournalState::NewStep);
}

void BM_BuildMapPage(benchmark::State& state) {
  Document doc;
  Fill(doc, static_cast<int>(state.range(0)));
  MapPageOptions o;
  o.nonce = "bench";
  o.tile_url = "http://127.0.0.1:9/{z}/{x}/{y}.png";
  std::size_t bytes = 0;
  for (auto _ : state) {
    MapPage page = BuildMapPage(doc, o);
    bytes = page.html.size();
    benchmark::DoNotOptimize(page);
  }
  state.counters["page_MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_BuildMapPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

class NoPanel : public MapPanelView {
 public:
  void RunScript(const std::string&) override {}
};

// One drag message after the index exists: finding the row must not depend on the
// table's size. Each drag moves the marker back and forth between two places.
void BM_DragMessage100k(benchmark::State& state) {
  Document doc;
  Fill(doc, 100000);
  NoPanel panel;
  MapHost host(doc, panel);
  host.PageLoaded({});
  host.Receive("Quillmap");
  const std::u16string name = doc.table.GetCell(54321, kColName);
  const std::string head = "<\t2\t" + std::string(name.begin(), name.end()) + "\t";
  const std::u16string comment16 = doc.table.GetCell(54321, kColComment);
  const std::string comment(comment16.begin(), comment16.end());
  std::string at[2] = {"1.00000\t2.00000", "3.00000\t4.00000"};
  const std::u16string lng = doc.table.GetCell(54321, kColLng), lat = doc.table.GetCell(54321, kColLat);
  host.Receive(head + std::string(lng.begin(), lng.end()) + "\t" + std::string(lat.begin(), lat.end()) +
               "\t+34 910 000 000\t" + comment + "\t" + at[0] + "\t" + comment);
  int turn = 0;
  for (auto _ : state) {
    host.Receive(head + at[turn] + "\t+34 910 000 000\t" + comment + "\t" + at[1 - turn] + "\t" + comment);
    turn = 1 - turn;
  }
  const std::u16string moved = doc.table.GetCell(54321, kColLng);
  if (moved != u"1.00000" && moved != u"3.00000") state.SkipWithError("the drag found no row");
}
BENCHMARK(BM_DragMessage100k)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
