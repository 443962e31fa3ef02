// Consultar Coordenadas / Direcciones from the window, and the update notice, against
// servers on 127.0.0.1.
#include <QDir>
#include <QPushButton>
#include <QStatusBar>
#include <chrono>

#include "app/gui_fixture.h"
#include "tests/app/screen_shots.h"
#include "app/status_panel.h"
#include "app/update_notice.h"
#include "core/profile.h"
#include "core/settings.h"
#include "core/settings_path.h"
#include "core/undo_redo.h"
#include "shell/command_table.h"
#include "support/loopback_server.h"

namespace quill::app::test {
namespace {

using namespace std::chrono_literals;

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  // The old value and whether the variable was set are saved before overwriting, because qgetenv
  // gives an empty value both for an unset variable and for one set to empty.
  ScopedVariable(const char* name, const QByteArray& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  // Restores the saved value, or unsets the variable if it was not set before.
  ~ScopedVariable() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object. Every use here passes a string
  // literal.
  const char* name_;
  QByteArray old_;
  bool had_;
};

// Members are built in declaration order, so server_ exists before url_ reads its Url. Both
// variables are set in the constructor, before GuiTest::SetUp creates the window, and are restored
// before the server goes away.
class GeocodeGuiTest : public GuiTest {
 protected:
  void AddRow(const std::u16string& name, const std::u16string& comment) {
    // The journal is put into Replaying while the rows go in, then restored, so building the rows
    // leaves no undo step. The Undo check that follows relies on the rows still being there after
    // the run is undone.
    const JournalState state = doc().journal.state();
    doc().journal.SetState(JournalState::Replaying);
    const int row = InsertPoiRow(doc(), kAppendRow, name, false);
    SetPoiCell(doc(), row, kColComment, comment);
    doc().journal.SetState(state);
    // Tick lets the window re-evaluate which commands are enabled, which the checks on the query
    // commands depend on.
    window_->Tick();
  }

  quill::test::LoopbackServer server_;
  ScopedVariable url_{"QUILLMAP_GEOCODER_URL", QByteArray::fromStdString(server_.Url(""))};
  ScopedVariable protocol_{"QUILLMAP_GEOCODER_PROTOCOL", "google"};
};

TEST_F(GeocodeGuiTest, AltQFillsTheRowsAndOneUndoTakesTheRunBack) {
  EXPECT_FALSE(window_->CommandEnabled(cmd::kQueryCoordinates)) << "no rows";
  AddRow(u"Casa", u"Calle Mayor 1 (casa)");
  AddRow(u"Bar", u"Bar & Grill");
  EXPECT_TRUE(window_->Action(cmd::kQueryCoordinates)->isEnabled());
  EXPECT_TRUE(window_->Action(cmd::kQueryAddresses)->isEnabled());
  // The handler echoes the requested address with a suffix. The comment check below shows it
  // appended after " => ".
  server_.Handle("GET", "/maps/api/geocode/xml", [](const httplib::Request& q, httplib::Response& r) {
    r.set_content("<status>OK</status><formatted_address>" + q.get_param_value("address") +
                      ", Madrid</formatted_address><location><lat>40.5</lat><lng>-3.5</lng></location>",
                  "text/xml");
  });
  // Alt+Q is sent to the table, so the table needs the focus.
  view()->setFocus();
  Key(Qt::Key_Q, Qt::AltModifier);
  QApplication::processEvents();
  // One request per row.
  EXPECT_EQ(server_.Requests().size(), 2u);
  // The server's 40.5 is written with five decimals.
  EXPECT_EQ(Cell(0, kColLat), u"40.50000");
  EXPECT_EQ(Cell(1, kColComment), u"Bar & Grill => Bar & Grill, Madrid");
  EXPECT_TRUE(doc().modified);
  EXPECT_FALSE(window_->ButtonPressed(cmd::kQueryCoordinates)) << "released at the end";
  // A single Undo takes back the cells of both rows.
  window_->RunCommand(cmd::kUndo);
  EXPECT_EQ(Cell(0, kColLat), u"");
  EXPECT_EQ(Cell(1, kColComment), u"Bar & Grill");
  EXPECT_EQ(Names(doc()), (std::vector<std::u16string>{u"Casa", u"Bar"})) << "the rows stay";
}

TEST_F(GeocodeGuiTest, EscStopsARunWaitingForAServerThatNeverAnswers) {
  AddRow(u"Casa", u"Calle Mayor 1");
  // The handler stalls for 20 s, so only Esc can end the run within the time bound below.
  server_.Handle("GET", "/maps/api/geocode/xml",
                 [this](const httplib::Request&, httplib::Response&) { server_.Pause(20s); });
  int paints_while_waiting = 0;
  // The timer fires 300 ms in, during the event processing of RunCommand. It records whether the
  // progress text is showing and then presses Esc. The bool result is stored in an int.
  QTimer::singleShot(300, [this, &paints_while_waiting] {
    paints_while_waiting = window_->status_panel()->MessageText().contains(QStringLiteral("Consultar 0 / 1"));
    QTest::keyClick(view(), Qt::Key_Escape);
  });
  const auto start = std::chrono::steady_clock::now();
  window_->RunCommand(cmd::kQueryCoordinates);
  // 5 s is far below the 20 s stall, so passing shows that Esc ended the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "Esc ends the wait, not the stall time-out";
  EXPECT_EQ(paints_while_waiting, 1) << "the progress text is up while the request waits";
  // Cancelling with Esc must not leave a message box behind.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Esc shows nothing";
  // The comment is unchanged because no answer arrived.
  EXPECT_EQ(Cell(0, kColComment), u"Calle Mayor 1");
  EXPECT_FALSE(doc().busy.busy());
}

TEST(UpdateNoticeTest, NewerVersionShowsAClickableNoticeOnceAWeek) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("q.ini"));
  quill::test::LoopbackServer server;
  server.Handle("GET", "/Quillnote/VersionEs.inf", [](const httplib::Request&, httplib::Response& r) {
    // The body carries ó as the single byte 0xF3, and the check below expects it to show as
    // U+00F3.
    r.set_content("v999.0 Nueva versi\xF3n", "text/plain");
  });
  ScopedVariable url("QUILLMAP_UPDATE_URL", QByteArray::fromStdString(server.Url("")));
  QStatusBar bar;
  int opened = 0;
  // The callback counts how often the notice asks for the download to be opened.
  UpdateNotice notice(ini, &bar, QIcon(), [&opened] { ++opened; });
  ASSERT_TRUE(notice.Start());
  // The check runs in the background, so the test waits up to 5 s for the notice widget to appear.
  ASSERT_TRUE(QTest::qWaitFor([&notice] { return notice.status_notice() != nullptr; }, 5000));
  EXPECT_TRUE(notice.status_notice()->text().contains(QStringLiteral("v999.0 Nueva versi\u00F3n")));
  Profile written;
  written.Load(PathFromText(ini.toStdU16String()));
  // The ini file is loaded again to prove the time of the notice was stored.
  EXPECT_NE(ReadLastNotify(written), 0u) << "the main thread wrote Last Notify";
  QTest::mouseClick(notice.status_notice(), Qt::LeftButton);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(notice.status_notice(), nullptr) << "a click takes the notice away";

  // A second notice on the same ini file must not check again within the week, so the server still
  // saw only the one request.
  UpdateNotice again(ini, &bar, QIcon(), [] {});
  EXPECT_FALSE(again.Start()) << "within the week";
  EXPECT_EQ(server.Requests().size(), 1u);
}

// The server stalls for 20 s. The notice is destroyed at the end of the inner scope after 200 ms,
// and its destruction must not wait out the stall: the whole block has to finish within 2 s.
TEST(UpdateNoticeTest, HungServerDoesNotHoldTheWindowOnClosing) {
  QTemporaryDir dir;
  quill::test::LoopbackServer server;
  server.Handle("GET", "/Quillnote/VersionEs.inf",
                [&server](const httplib::Request&, httplib::Response&) { server.Pause(20s); });
  ScopedVariable url("QUILLMAP_UPDATE_URL", QByteArray::fromStdString(server.Url("")));
  QStatusBar bar;
  const auto start = std::chrono::steady_clock::now();
  {
    UpdateNotice notice(dir.filePath(QStringLiteral("q.ini")), &bar, QIcon(), [] {});
    ASSERT_TRUE(notice.Start());
    QTest::qWait(200);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// Pictures of the progress text and the update notice for a person to look at; runs
// only when QUILLMAP_SHOT_DIR names a folder.
TEST_F(GeocodeGuiTest, Screenshots) {
  // An empty folder name means screenshots were not asked for.
  const QString shots = ShotFolder();
  if (shots.isEmpty()) GTEST_SKIP() << "QUILLMAP_SHOT_DIR not set";
  window_->resize(1000, 400);
  AddRow(u"Casa", u"Calle Mayor 1 (casa)");
  AddRow(u"Bar", u"Bar & Grill");
  // The answer is held back 1.5 s and then gives no results, so the grab at 700 ms catches the
  // progress text while the request is waiting.
  server_.Handle("GET", "/maps/api/geocode/xml", [this](const httplib::Request&, httplib::Response& r) {
    server_.Pause(1500ms);
    r.set_content("<status>ZERO_RESULTS</status>", "text/xml");
  });
  QTimer::singleShot(700, [this, shots] {
    window_->grab().save(QDir(shots).filePath(QStringLiteral("geocode-progress.png")));
    QTest::keyClick(view(), Qt::Key_Escape);
  });
  window_->RunCommand(cmd::kQueryCoordinates);

  // The same server also serves the version file. The update variable stays set until the end of
  // the test.
  server_.Handle("GET", "/Quillnote/VersionEs.inf", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("v9.9.9 Nueva versi\xF3n con mapas", "text/plain");
  });
  ScopedVariable update("QUILLMAP_UPDATE_URL", QByteArray::fromStdString(server_.Url("")));
  // The notice goes into the window's own status panel so that it appears in the grab.
  UpdateNotice notice(Path(QStringLiteral("shot.ini")), window_->status_panel(), window_->windowIcon(), [] {});
  ASSERT_TRUE(notice.Start());
  ASSERT_TRUE(QTest::qWaitFor([&notice] { return notice.status_notice() != nullptr; }, 5000));
  // A short wait so the notice is painted before the grab.
  QTest::qWait(100);
  window_->grab().save(QDir(shots).filePath(QStringLiteral("update-notice.png")));
}

}  // namespace
}  // namespace quill::app::test
