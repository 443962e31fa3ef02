// Pictures of the map panel for a person to look at: markers, an open information
// window, the splitter under the pointer, and 100k clustered markers. Runs only when
// QUILLMAP_SHOT_DIR names a folder (under xvfb-run, not in ctest).
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include "app/map_panel.h"
#include "app/map_splitter.h"
#include "app/map_view_host.h"
#include "shell/command_table.h"
#include "tests/app/screen_shots.h"

namespace quill::app::test {
namespace {

class MapScreenshots : public ScreenshotTest {
 protected:
  MapScreenshots() {
    window_size_ = QSize(1300, 800);
    window_at_ = QPoint(20, 20);
  }
  void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
      window_->Tick();
      QTest::qWait(50);
    }
  }
  void Shot(const QString& name) {
    Settle(1500);
    ShootScreen(shot_dir_, name);
  }
  void ShowAll(const std::vector<Poi>& pois) {
    WriteOv2File(Path(QStringLiteral("shot.ov2")), pois);
    window_->dispatch().OpenPath(U(Path(QStringLiteral("shot.ov2"))));
    window_->RunCommand(cmd::kSelectAll);
    QElapsedTimer timer;
    timer.start();
    window_->RunCommand(cmd::kGoogleMaps);
    std::fprintf(stderr, "page written after %lld ms, %lld bytes\n", static_cast<long long>(timer.elapsed()),
                 static_cast<long long>(QFileInfo(window_->map_view()->page_path()).size()));
    while (!window_->MapReady() && timer.elapsed() < 60000) {
      window_->Tick();
      QTest::qWait(20);
    }
    bool answered = false;
    window_->map_view()->panel()->RunScript(
        QStringLiteral("document.readyState + ' ' + typeof e_Queue + ' ' + (typeof e_Queue === 'object' ? e_Queue.join('|') : '') + ' ' + (typeof e_Map === 'object' && e_Map ? 'map' : 'nomap') + ' ' + location.href"),
        [&](const QVariant& v) { std::fprintf(stderr, "probe: %s\n", qPrintable(v.toString())); answered = true; });
    for (int i = 0; i < 100 && !answered; ++i) QTest::qWait(50);
    std::fprintf(stderr, "%zu markers ready after %lld ms\n", pois.size(), static_cast<long long>(timer.elapsed()));
  }
};

TEST_F(MapScreenshots, MarkersInfoWindowSplitterAndClusters) {
  ShowAll({{"Museo del Prado", -3.6921, 40.4138},
           {"O'Brien's Pub", -3.7038, 40.4168},
           {"Plaza Mayor", -3.7074, 40.4155},
           {"Retiro", -3.6823, 40.4153},
           {"Atocha", -3.6906, 40.4066},
           {"Templo de Debod", -3.7178, 40.4240}});
  Shot(QStringLiteral("map_markers"));
  ClickCell(1, kColName);
  Settle(3000);  // the map zooms into the cluster before the window opens
  Shot(QStringLiteral("map_info_window"));
  MapSplitterHandle* handle = window_->map_view()->splitter()->map_handle();
  QTest::mouseMove(handle, handle->rect().center());
  Shot(QStringLiteral("map_splitter_hovered"));
  QTest::mouseMove(view()->viewport(), QPoint(50, 50));

  std::vector<Poi> many;
  for (int i = 0; i < 100000; ++i) {
    many.push_back({"POI " + std::to_string(i), -9.2 + (i * 7919 % 12000) / 1000.0, 36.1 + (i * 104729 % 7500) / 1000.0});
  }
  ShowAll(many);
  // The clusters are made in chunks after the ready report.
  Settle(15000);
  Shot(QStringLiteral("map_100k_clustered"));
}

}  // namespace
}  // namespace quill::app::test
