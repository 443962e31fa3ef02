// The map panel's plumbing with the real web engine: the page served by the program's
// scheme, what the page may reach, and the messages both ways.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/map_panel.h"
#include "app/map_splitter.h"
#include "app/map_view_host.h"
#include "support/loopback_server.h"

namespace quill::app {
namespace {

class MapViewHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    window_ = std::make_unique<QWidget>();
    window_->resize(900, 600);
    table_ = new QWidget;
    host_ = new MapViewHost(table_, dir_.path(), window_.get());
    host_->splitter()->setParent(window_.get());
    host_->splitter()->resize(900, 600);
    window_->show();
  }

  // Polls the page until it answers `expected` or time runs out; returns the last answer.
  std::string PollUntil(const std::string& expected, int timeout_ms = 20000) {
    QString last;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeout_ms) {
      bool answered = false;
      host_->Poll([&](const QString& text) {
        answered = true;
        if (!text.isEmpty()) last = text;
      });
      QTest::qWait(50);
      if (answered && last.toStdString() == expected) break;
    }
    return last.toStdString();
  }

  QTemporaryDir dir_;
  std::unique_ptr<QWidget> window_;
  QWidget* table_ = nullptr;
  MapViewHost* host_ = nullptr;
};

// A page whose GetGoogleMaps hands out the messages of `queue` in order.
std::string ScriptedPage(const std::string& queue, const std::string& body = {}) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script>var q = " + queue +
         ";\nfunction GetGoogleMaps() { return q.length ? q.shift() : ''; }\n"
         "var put = [];\nfunction PutGoogleMaps() { put.push(Array.prototype.slice.call(arguments));"
         " q.push('put ' + JSON.stringify(put[put.length - 1])); return 0; }\n</script></head><body>" +
         body + "</body></html>";
}

TEST_F(MapViewHostTest, PageMessagesArriveInOrderAndCallsReachThePage) {
  ASSERT_EQ(host_->ShowPage(ScriptedPage("['Quillmap', '<\\t3', '<\\t4\\tx']"), 400, {}), 0);
  EXPECT_TRUE(host_->shown());
  EXPECT_EQ(PollUntil("Quillmap"), "Quillmap");
  EXPECT_EQ(PollUntil("<\t3"), "<\t3");
  EXPECT_EQ(PollUntil("<\t4\tx"), "<\t4\tx");
  host_->RunScript(QStringLiteral("PutGoogleMaps(1, \"a\\\"b\")"));
  EXPECT_EQ(PollUntil("put [1,\"a\\\"b\"]"), "put [1,\"a\\\"b\"]");
  // The page file is in the private folder under a name of its own.
  EXPECT_TRUE(host_->page_path().startsWith(dir_.path() + QStringLiteral("/map-")));
  EXPECT_TRUE(QFileInfo::exists(host_->page_path()));
}

TEST_F(MapViewHostTest, PageReachesOnlyItsOwnFilesAndTheTileHost) {
  test::LoopbackServer tiles;
  test::LoopbackServer elsewhere;
  tiles.HandleAll([](const httplib::Request&, httplib::Response& r) { r.set_content("x", "image/png"); });
  elsewhere.HandleAll([](const httplib::Request&, httplib::Response& r) { r.set_content("x", "image/png"); });
  // Each attempt reports whether it got through; the page then says it is done.
  const std::string body =
      "<img src=\"" + tiles.Url("/3/4/5.png") + "\"><img src=\"" + elsewhere.Url("/leak.png") +
      "\"><script>\n"
      "function Try(url) { return fetch(url).then(function() { return 'open'; }, function() { return 'blocked'; }); }\n"
      "Promise.all([Try('file:///etc/hostname'), Try('" + elsewhere.Url("/fetch") + "')])"
      ".then(function(r) { q.push('done ' + r.join(' ')); });\n</script>";
  ASSERT_EQ(host_->ShowPage(ScriptedPage("[]", body), 400, QString::fromStdString(tiles.Url("/{z}/{x}/{y}.png"))),
            0);
  EXPECT_EQ(PollUntil("done blocked blocked"), "done blocked blocked");
  for (int i = 0; i < 100 && tiles.Requests().empty(); ++i) QTest::qWait(50);
  ASSERT_EQ(tiles.Requests().size(), 1u);
  EXPECT_EQ(tiles.Requests()[0].target, "/3/4/5.png");
  EXPECT_EQ(tiles.Requests()[0].Header("User-Agent"), "Quillmap");
  EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST_F(MapViewHostTest, ClosingHidesThePanelAndStopsThePolling) {
  ASSERT_EQ(host_->ShowPage(ScriptedPage("['Quillmap']"), 300, {}), 0);
  EXPECT_EQ(PollUntil("Quillmap"), "Quillmap");
  EXPECT_EQ(host_->Width(), 300);
  host_->Close();
  EXPECT_FALSE(host_->shown());
  bool asked = false;
  host_->Poll([&](const QString&) { asked = true; });
  QTest::qWait(200);
  EXPECT_FALSE(asked);
  // The width it had is what the settings keep.
  EXPECT_EQ(host_->Width(), 300);
}

}  // namespace
}  // namespace quill::app
