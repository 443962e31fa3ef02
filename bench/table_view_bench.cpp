// The editor's table with a million rows: how long the list takes to show a read's
// rows (one batched insert), to repaint a page, and to jump to the end.
// Run: QT_QPA_PLATFORM=offscreen build/bench/table_view_bench
#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/poi_table_model.h"
#include "app/poi_table_view.h"
#include "core/row_operations.h"

namespace {

constexpr int kRows = 1000000;

struct Shown {
  quill::Document doc;
  std::unique_ptr<quill::app::PoiTableModel> model;
  std::unique_ptr<quill::app::PoiTableView> view;

  Shown() {
    model = std::make_unique<quill::app::PoiTableModel>(doc);
    doc.listeners.Add(model.get());
    view = std::make_unique<quill::app::PoiTableView>();
    view->setModel(model.get());
    view->resize(1000, 700);
    view->show();
    doc.journal.SetState(quill::JournalState::Replaying);
  }
  ~Shown() { doc.listeners.Remove(model.get()); }

  void Fill() {
    doc.view().SuspendRedraw();
    for (int i = 0; i < kRows; ++i) {
      const int r = quill::InsertPoiRow(doc, quill::kAppendRow, u"Gasolinera Madrid 123456", false);
      doc.table.SetCell(r, quill::kColLng, u"-3.70379");
      doc.table.SetCell(r, quill::kColLat, u"40.41678");
    }
  }
};

// Showing the rows a reader appended: the one insert signal and the view's layout.
void BM_ShowMillionAppendedRows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Shown shown;
    shown.Fill();
    state.ResumeTiming();
    shown.doc.view().ResumeRedraw();
    shown.view->viewport()->repaint();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(shown.model->rowCount());
  }
}
BENCHMARK(BM_ShowMillionAppendedRows)->Iterations(3)->Unit(benchmark::kMillisecond);

// Scrolling a million-row list: a jump to the end and a page down, each repainted.
void BM_ScrollMillionRows(benchmark::State& state) {
  Shown shown;
  shown.Fill();
  shown.doc.view().ResumeRedraw();
  QCoreApplication::processEvents();
  QScrollBar* bar = shown.view->verticalScrollBar();
  bool end = false;
  for (auto _ : state) {
    bar->setValue(end ? 0 : bar->maximum());
    end = !end;
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    shown.view->viewport()->repaint();
  }
}
BENCHMARK(BM_ScrollMillionRows)->Unit(benchmark::kMillisecond);

// One row inserted in the middle of a million (Enter or Insert), shown at once.
void BM_InsertOneRowIntoMillion(benchmark::State& state) {
  Shown shown;
  shown.Fill();
  shown.doc.view().ResumeRedraw();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    const int r = quill::InsertPoiRow(shown.doc, kRows / 2, u"Nuevo", false);
    shown.view->viewport()->repaint();
    state.PauseTiming();
    quill::DeletePoiRow(shown.doc, r);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertOneRowIntoMillion)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
