// The map with many markers: the time from F5 to the page's ready report (page built,
// written, loaded, Leaflet set up, markers clustered), and the longest the window's
// event loop was kept from running meanwhile.
// Run: QTWEBENGINE_DISABLE_SANDBOX=1 QUILLMAP_OFFLINE=1 QT_QPA_PLATFORM=offscreen build/bench/map_ready_bench
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "app/main_window.h"
#include "app/map_url_scheme.h"
#include "app/map_view_host.h"
#include "core/row_operations.h"
#include "shell/command_table.h"

namespace {

void FillRows(quill::Document& doc, int rows) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> lng(-9.3, 3.3), lat(36.0, 43.7);
  doc.view().SuspendRedraw();
  for (int i = 0; i < rows; ++i) {
    const int r = quill::InsertPoiRow(doc, quill::kAppendRow, u"Gasolinera " + std::u16string(1, u'A' + i % 26), false);
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", lng(random));
    doc.table.SetCell(r, quill::kColLng, std::u16string(text, text + std::char_traits<char>::length(text)));
    std::snprintf(text, sizeof text, "%.5f", lat(random));
    doc.table.SetCell(r, quill::kColLat, std::u16string(text, text + std::char_traits<char>::length(text)));
  }
  doc.view().ResumeRedraw();
}

void BM_MapReady(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  double longest_stall_ms = 0;
  bool ready = false;
  for (auto _ : state) {
    QTemporaryDir dir;
    quill::app::MainWindow window(dir.filePath(QStringLiteral("quillmap.ini")));
    window.resize(1200, 800);
    window.show();
    window.document().journal.SetState(quill::JournalState::Replaying);
    FillRows(window.document(), rows);
    window.document().journal.SetState(quill::JournalState::NewStep);
    QCoreApplication::processEvents();
    // How long the event loop was kept away: a 5 ms timer notes every gap.
    QElapsedTimer gap;
    qint64 longest = 0;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      longest = std::max(longest, gap.restart());
    });
    const auto start = std::chrono::steady_clock::now();
    gap.start();
    watch.start();
    window.RunCommand(quill::cmd::kGoogleMaps);
    longest = std::max(longest, gap.restart());
    // A page that cannot hold the markers closes the map with a message; it is dismissed.
    QTimer dismiss;
    dismiss.setInterval(100);
    QObject::connect(&dismiss, &QTimer::timeout, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    dismiss.start();
    while (!window.MapReady() && window.map_view()->shown()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      window.Tick();
    }
    ready = window.MapReady();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    longest_stall_ms = std::max(longest_stall_ms, static_cast<double>(longest));
    window.document().modified = false;
  }
  state.counters["longest_stall_ms"] = longest_stall_ms;
  state.counters["ready"] = ready ? 1 : 0;
}
BENCHMARK(BM_MapReady)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(2)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  quill::app::RegisterMapUrlScheme();
  QApplication app(argc, argv);
  QDir::setSearchPaths(QStringLiteral("quillmap"), {QStringLiteral(QUILL_RESOURCE_DIR)});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
