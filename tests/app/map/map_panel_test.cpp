// The map panel in the real window with the real page, offscreen and without tiles:
// F5 to ready, the page's messages changing rows, table changes reaching the page,
// keys typed into the page, the splitter, and the Google Earth hand-off.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <signal.h>

#include "app/map_panel.h"
#include "app/map_splitter.h"
#include "app/map_view_host.h"
#include "core/coordinates.h"
#include "core/edit_step.h"
#include "core/settings.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "core/undo_redo.h"
#include "shell/command_table.h"
#include "tests/app/gui_fixture.h"

namespace quill::app::test {
namespace {

class MapPanelTest : public GuiTest {
 protected:
  MapViewHost* map() { return window_->map_view(); }

  // Waits for `done`, letting the window tick; false when time ran out.
  bool WaitFor(const std::function<bool()>& done, int timeout_ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > timeout_ms) return false;
      window_->Tick();
      QTest::qWait(30);
    }
    return true;
  }
  // The value of a script expression in the page.
  QVariant Eval(const QString& script) {
    QVariant result;
    bool answered = false;
    map()->panel()->RunScript(script, [&](const QVariant& v) {
      result = v;
      answered = true;
    });
    EXPECT_TRUE(WaitFor([&] { return answered; }));
    return result;
  }
  void Open(const std::vector<Poi>& pois) {
    WriteOv2File(Path(QStringLiteral("map.ov2")), pois);
    window_->dispatch().OpenPath(U(Path(QStringLiteral("map.ov2"))));
    ASSERT_EQ(doc().table.RowCount(), static_cast<int>(pois.size()));
  }
  // Opens `pois` and shows the map until the page reported ready.
  void ShowMapOf(const std::vector<Poi>& pois) {
    Open(pois);
    ShowMap();
  }
  void ShowMap() {
    // With every row selected every row gets a marker.
    window_->RunCommand(cmd::kSelectAll);
    window_->RunCommand(cmd::kGoogleMaps);
    ASSERT_TRUE(map()->shown());
    ASSERT_TRUE(WaitFor([&] {
      return Eval(QStringLiteral("typeof e_Queue !== 'undefined' && e_Queue.length === 0 && e_Map !== null")).toBool();
    }));
    ASSERT_TRUE(WaitFor([&] { return window_->MapReady(); }));
  }
  int MarkerCount() { return Eval(QStringLiteral("e_Markers.size")).toInt(); }
};

const std::vector<Poi> kThree = {{"Alfa", -3.7, 40.4}, {"Bravo", 2.17, 41.38}, {"Charlie", -0.37, 39.47}};

TEST_F(MapPanelTest, HostileNamesStayDataAndThePageReachesReady) {
  Open(kThree);
  {
    // Comments keep < and >; names keep quotes, backslashes and the line separator.
    EditStep step(doc());
    SetPoiCell(doc(), 0, kColComment, u"</script><script>e_Queue.push('<\t4\tCharlie\t-0.37000\t39.47000\t\t')</script>");
    SetPoiCell(doc(), 1, kColName, u"O'Brien \\ \"quoted\" & x");
    SetPoiCell(doc(), 1, kColComment, u"<!-- & \u2028 \u2029 ]]>");
    SetPoiCell(doc(), 2, kColName, u"\\');alert(1);//");
  }
  ShowMap();
  EXPECT_EQ(MarkerCount(), 3);
  // One inline script block: the page's own; the names are text, not code.
  EXPECT_EQ(Eval(QStringLiteral("Array.from(document.scripts).filter(s => !s.src).length")).toInt(), 1);
  // Each marker carries its row's name exactly.
  ASSERT_NE(Cell(0, kColComment).find(u"</script>"), std::u16string::npos);
  for (int row = 0; row < 3; ++row) {
    const QJsonArray values{Q(Cell(row, kColName)), QString::number(ParseCoordinate(Cell(row, kColLng)), 'f', 5),
                            QString::number(ParseCoordinate(Cell(row, kColLat)), 'f', 5), QString(),
                            Q(Cell(row, kColComment))};
    const QString key = QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(Eval(QStringLiteral("e_Markers.has(%1.join('\\u0001'))").arg(key)).toBool()) << row;
  }
  // Had the comment run as code, its message would have deleted a row by now.
  EXPECT_EQ(doc().table.RowCount(), 3);
}

TEST_F(MapPanelTest, MarkerDragUpdatesTheRowAsOneUndoStep) {
  ShowMapOf(kThree);
  const std::u16string lng_before = Cell(1, kColLng);
  // The person drags Bravo's marker to a new place.
  Eval(QStringLiteral("(function() { var m = e_Markers.get(['Bravo', '2.17000', '41.38000', '', ''].join('\\u0001'));"
                      " OpenInfo(m); m.setLatLng([41.5, 2.25]); m.fire('dragend', {target: m}); return 1; })()"));
  ASSERT_TRUE(WaitFor([&] { return Cell(1, kColLng) != lng_before; }));
  EXPECT_DOUBLE_EQ(ParseCoordinate(Cell(1, kColLng)), 2.25);
  EXPECT_DOUBLE_EQ(ParseCoordinate(Cell(1, kColLat)), 41.5);
  EXPECT_EQ(doc().table.FirstSelected(), 1);
  window_->RunCommand(cmd::kUndo);
  EXPECT_EQ(Cell(1, kColLng), lng_before);
  EXPECT_DOUBLE_EQ(ParseCoordinate(Cell(1, kColLat)), 41.38);
}

TEST_F(MapPanelTest, TableChangesReachThePage) {
  ShowMapOf(kThree);
  ClickCell(2, kColName);
  window_->RunCommand(cmd::kDelete);
  ASSERT_EQ(doc().table.RowCount(), 2);
  EXPECT_TRUE(WaitFor([&] { return MarkerCount() == 2; }));
  window_->RunCommand(cmd::kUndo);
  EXPECT_TRUE(WaitFor([&] { return MarkerCount() == 3; }));
  // An edited name moves the marker to its new values.
  {
    EditStep step(doc());
    SetPoiCell(doc(), 0, kColName, u"Alfa nueva");
  }
  window_->Tick();
  EXPECT_TRUE(WaitFor([&] {
    return Eval(QStringLiteral("e_Markers.has(['Alfa nueva', '-3.70000', '40.40000', '', ''].join('\\u0001'))"))
        .toBool();
  }));
  EXPECT_EQ(MarkerCount(), 3);
  // Rows a command adds get their markers, selected or not, in the clusters.
  {
    EditStep step(doc());
    for (const auto& [name, lng] : {std::pair{u"Delta", u"1.5"}, std::pair{u"Echo", u"2.5"}}) {
      const int row = InsertPoiRow(doc(), kAppendRow, name, false);
      SetCoordinateCell(doc(), kColLng, lng, row, false);
      SetCoordinateCell(doc(), kColLat, u"40.5", row, false);
    }
  }
  window_->Tick();
  EXPECT_TRUE(WaitFor([&] { return Eval(QStringLiteral("e_Cluster.getLayers().length")).toInt() == 5; }));
  EXPECT_EQ(MarkerCount(), 5);
}

TEST_F(MapPanelTest, PageMessagesWaitWhileACommandHoldsTheDocument) {
  ShowMapOf(kThree);
  {
    BusyScope busy(doc().busy);
    Eval(QStringLiteral("e_Queue.push('<\\t4\\tAlfa\\t-3.70000\\t40.40000\\t\\t'); 1"));
    for (int i = 0; i < 10; ++i) {
      window_->Tick();
      QTest::qWait(30);
    }
    EXPECT_EQ(doc().table.RowCount(), 3);
  }
  EXPECT_TRUE(WaitFor([&] { return doc().table.RowCount() == 2; }));
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Bravo", u"Charlie"}));
}

TEST_F(MapPanelTest, TableOnlyKeysStayWithThePage) {
  ShowMapOf(kThree);
  ClickCell(0, kColName);
  QWidget* page_keys = map()->panel()->view()->focusProxy();
  ASSERT_NE(page_keys, nullptr);
  page_keys->setFocus();
  ASSERT_TRUE(map()->panel()->HasFocusInside());
  QTest::keyClick(page_keys, Qt::Key_Delete);
  QTest::keyClick(page_keys, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(doc().table.RowCount(), 3);
  // Other keys still run their commands, and Delete works again in the table.
  QTest::keyClick(page_keys, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  view()->setFocus();
  ClickCell(0, kColName);
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc().table.RowCount(), 2);
}

TEST_F(MapPanelTest, SplitterDragsClosesOnDoubleClickAndTheWidthIsSaved) {
  ShowMapOf(kThree);
  MapSplitter* splitter = map()->splitter();
  splitter->SetRightWidth(10000);
  EXPECT_EQ(splitter->sizes().value(0), kMapMinSideWidth);
  splitter->SetRightWidth(5);
  EXPECT_EQ(splitter->sizes().value(1), kMapMinSideWidth);
  splitter->SetRightWidth(333);
  EXPECT_EQ(splitter->sizes().value(1), 333);
  MapSplitterHandle* handle = splitter->map_handle();
  QTest::mouseMove(handle, handle->rect().center());
  QTest::mouseDClick(handle, Qt::LeftButton, {}, handle->rect().center());
  EXPECT_FALSE(map()->shown());
  window_->close();
  EXPECT_EQ(LoadSettingsFile(PathFromText(U(Path(QStringLiteral("quillmap.ini"))))).window.ie_pane, 333);
}

TEST_F(MapPanelTest, APageWhoseProcessDiesClosesTheMapWithAMessage) {
  ShowMapOf(kThree);
  const qint64 pid = map()->panel()->view()->page()->renderProcessPid();
  ASSERT_GT(pid, 0);
  QString said;
  AnswerMessageBox(QMessageBox::Ok, &said);
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  EXPECT_TRUE(WaitFor([&] { return !map()->shown() && !said.isEmpty(); }));
  EXPECT_EQ(said, Text(msg::kMapUnavailable));
  EXPECT_EQ(doc().table.RowCount(), 3);
}

// The hand-off starts the program QUILLMAP_EARTH_COMMAND names; this one keeps a copy
// of the file it was given and its path.
class EarthHandoffTest : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString script = dir_.filePath(QStringLiteral("earth.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1.part'\ncp \"$1\" '%2'\nmv '%1.part' '%1'\n")
                   .arg(dir_.filePath(QStringLiteral("argument")), dir_.filePath(QStringLiteral("handed.kml")))
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QUILLMAP_EARTH_COMMAND", script.toUtf8());
    GuiTest::SetUp();
    qputenv("QUILLMAP_EARTH_COMMAND", "");
  }
  // The KML the program was handed, once it has run.
  QString Handed() {
    const QString argument = Path(QStringLiteral("argument"));
    for (int i = 0; i < 200 && !QFile::exists(argument); ++i) QTest::qWait(25);
    QFile arg(argument);
    if (!arg.open(QIODevice::ReadOnly)) return {};
    handed_path_ = QString::fromUtf8(arg.readAll()).trimmed();
    arg.close();
    arg.remove();
    QFile kml(Path(QStringLiteral("handed.kml")));
    return kml.open(QIODevice::ReadOnly) ? QString::fromUtf8(kml.readAll()) : QString();
  }
  QString handed_path_;
};

TEST_F(EarthHandoffTest, HandsTheSelectionOrWithoutOneEveryRow) {
  WriteOv2File(Path(QStringLiteral("earth.ov2")), kThree);
  window_->dispatch().OpenPath(U(Path(QStringLiteral("earth.ov2"))));
  ASSERT_TRUE(window_->CommandEnabled(cmd::kGoogleEarth));
  ClickCell(1, kColName);
  window_->RunCommand(cmd::kGoogleEarth);
  QString kml = Handed();
  EXPECT_TRUE(kml.contains(QStringLiteral("Bravo")));
  EXPECT_FALSE(kml.contains(QStringLiteral("Alfa")));
  // The file lives in the window's private folder under a name of its own.
  EXPECT_TRUE(handed_path_.startsWith(window_->TempFolder() + QStringLiteral("/earth-"))) << handed_path_.toStdString();
  EXPECT_TRUE(handed_path_.endsWith(QStringLiteral(".kml")));

  Key(Qt::Key_Escape);
  ASSERT_EQ(doc().table.SelectedCount(), 0);
  window_->RunCommand(cmd::kGoogleEarth);
  kml = Handed();
  for (const char* name : {"Alfa", "Bravo", "Charlie"}) EXPECT_TRUE(kml.contains(QLatin1String(name))) << name;
}

TEST_F(GuiTest, GoogleEarthStaysOffWithoutAProgramForKml) {
  // The tests run with QUILLMAP_EARTH_COMMAND set but empty: no program.
  WriteOv2File(Path(QStringLiteral("earth.ov2")), kThree);
  window_->dispatch().OpenPath(U(Path(QStringLiteral("earth.ov2"))));
  EXPECT_FALSE(window_->CommandEnabled(cmd::kGoogleEarth));
  EXPECT_TRUE(window_->CommandEnabled(cmd::kGoogleMaps));
}

}  // namespace
}  // namespace quill::app::test
