// Rows handed between a window and the route editor over the bus, with a stand-in
// route editor on a thread of its own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>

#include "core/string_ids.h"
#include "editing/editing_fixture.h"
#include "net/unix_instance_bus.h"
#include "shell/bus_inbox.h"
#include "shell/handover_receiver.h"
#include "shell/handover_sender.h"
#include "support/route_editor_peer.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;
using Behaviour = RouteEditorPeer::Behaviour;

// Short waits for the hand-over answer and confirmation keep each failing case in the
// no-route-editor test well below three seconds.
constexpr HandoverWaits kShortWaits{std::chrono::milliseconds(300), std::chrono::milliseconds(400)};

// Socket paths must stay short: the bus lives in a folder of its own, not under the test's long name.
class ShortBusFolder {
 public:
  // mkdtemp creates a new, uniquely named folder. The bus socket path is "bus" inside it.
  ShortBusFolder() {
    char name[] = "/tmp/qhoXXXXXX";
    path_ = ::mkdtemp(name);
    path_ /= "bus";
  }
  // Removes the whole temporary folder; errors are ignored so that cleanup never throws.
  ~ShortBusFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_.parent_path(), ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One window's side: its document, its place on the bus, both ends of a hand-over.
class HandoverExchangeTest : public ::testing::Test {
 protected:
  // Members are built in declaration order. bus needs bus_folder; inbox needs bus and doc.busy;
  // sender pumps the bus through inbox; receiver writes into doc and asks prompter. Reordering the
  // fields breaks this chain. The intake's fourth member counts finished cell edits.
  HandoverExchangeTest()
      : bus(Open(bus_folder.path())),
        inbox(*bus, doc.busy),
        sender(*bus, BusPump(*bus, inbox), kShortWaits),
        receiver(*bus, WindowClass::kEditor, HandoverIntake{&doc, &prompter, nullptr, [this] { ++cell_edits_finished; }, {}}) {
    EXPECT_NE(bus, nullptr);
    // Both ends must be attached so that the inbox routes hand-over messages to them.
    sender.Attach(inbox);
    receiver.Attach(inbox);
    // Three rows, given as name, lng, lat, phone and comment.
    AddRows(doc, {{u"Uno", u"2.17340", u"41.38500", u"555", u"nota"},
                  {u"Dos", u"-3.70379", u"40.41678", u"", u""},
                  {u"Tres", u"1.00000", u"2.00000", u"", u""}});
  }

  // The open error is dropped; a failed open gives nullptr, which the constructor's EXPECT_NE
  // reports.
  static std::unique_ptr<UnixInstanceBus> Open(const std::filesystem::path& folder) {
    BusOpenError error;
    return UnixInstanceBus::Open(folder, UnixInstanceBusOptions{}, &error);
  }

  // Lets the window take what the peer sent (as its event loop would).
  void PumpFor(std::chrono::milliseconds total, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + total;
    auto pump = BusPump(*bus, inbox);
    while (!done() && std::chrono::steady_clock::now() < end) pump(std::chrono::milliseconds(20));
  }

  // Encodes records in the name-and-position layout the peer sends.
  std::vector<std::uint8_t> Layout1(const std::vector<BlockRecord>& records) {
    return EncodeHandoverLayout(records, HandoverLayout::kNamePosition);
  }
  // Fills only the name and coordinates; the other texts stay empty.
  static BlockRecord Poi(std::u16string name, std::u16string lng, std::u16string lat) {
    BlockRecord r;
    r.texts[kColName] = std::move(name);
    r.texts[kColLng] = std::move(lng);
    r.texts[kColLat] = std::move(lat);
    return r;
  }

  ShortBusFolder bus_folder;
  Document doc;
  ScriptedPrompter prompter;
  int cell_edits_finished = 0;
  std::unique_ptr<UnixInstanceBus> bus;
  BusInbox inbox;
  HandoverSender sender;
  HandoverReceiver receiver;
};

// SendRowsToRouteEditor returns 0 on success; rows 0 and 2 arrive as one transfer of two records.
TEST_F(HandoverExchangeTest, SelectedRowsReachAReadyRouteEditorAsNamePositionTriples) {
  RouteEditorPeer peer(bus_folder.path(), Behaviour::kReady);
  EXPECT_EQ(SendRowsToRouteEditor(sender, doc, {0, 2}), 0);
  const auto received = peer.received();
  ASSERT_EQ(received.size(), 1u);
  ASSERT_EQ(received[0].size(), 2u);
  EXPECT_EQ(received[0][0].texts[kColName], u"Uno");
  EXPECT_EQ(received[0][0].texts[kColLng], u"2.17340");
  EXPECT_EQ(received[0][0].texts[kColPhone], u"");  // layout 1 carries no phone
  EXPECT_EQ(received[0][1].texts[kColLat], u"2.00000");
}

// Each case must end in kRouteEditorBusy within three seconds, whether the peer is missing, busy,
// silent or never confirms. The optional peer is made fresh and destroyed in each pass.
TEST_F(HandoverExchangeTest, NoRouteEditorThatTakesTheRowsMeans14476InBoundedTime) {
  struct Case {
    const char* what;
    std::optional<Behaviour> peer;
  } cases[] = {{"nobody on the bus", std::nullopt},
               {"route editor busy", Behaviour::kBusy},
               {"route editor never answers", Behaviour::kSilent},
               {"route editor never confirms", Behaviour::kAnswersButNeverConfirms}};
  for (const Case& c : cases) {
    std::optional<RouteEditorPeer> peer;
    if (c.peer) peer.emplace(bus_folder.path(), *c.peer);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendRowsToRouteEditor(sender, doc, {0}), msg::kRouteEditorBusy) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << c.what;
  }
}

// A second window of the editor class joins the same bus and answers the probe as ready. It must
// still not receive the rows: the sender refuses with busy, and the other document stays empty.
TEST_F(HandoverExchangeTest, AnotherEditorWindowIsNotTakenForTheRouteEditor) {
  auto other_bus = Open(bus_folder.path());
  BusyCounter other_busy;
  BusInbox other_inbox(*other_bus, other_busy);
  Document other_doc;
  ScriptedPrompter other_prompter;
  HandoverReceiver other(*other_bus, WindowClass::kEditor, HandoverIntake{&other_doc, &other_prompter, nullptr, {}, {}});
  other.Attach(other_inbox);
  std::atomic<bool> stop{false};
  // The other window needs its own pumping thread to answer the probe while this thread sends.
  std::thread other_loop([&] {
    auto pump = BusPump(*other_bus, other_inbox);
    while (!stop) pump(std::chrono::milliseconds(10));
  });
  const auto answers = sender.AskAll();
  EXPECT_EQ(SendRowsToRouteEditor(sender, doc, {0}), msg::kRouteEditorBusy);
  // The thread is stopped and joined before the asserts read what it touched.
  stop = true;
  other_loop.join();
  // Only the other window answers, so the sender does not count itself.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].peer, other_bus->Id());
  EXPECT_EQ(answers[0].answer.window_class, WindowClass::kEditor);
  EXPECT_EQ(answers[0].answer.readiness, Readiness::kReady);
  EXPECT_EQ(other_doc.table.RowCount(), 0);
}

// Row 1 ("Dos") is selected, so incoming rows go in before it and become the new selection. "
// Cuatro " is trimmed to "Cuatro". "\x01" cleans to an empty name and is skipped, leaving two rows
// inserted. One transfer ends one cell edit, and a message id of 0 in the confirmation means
// success.
TEST_F(HandoverExchangeTest, RowsFromTheRouteEditorGoInBeforeTheSelectionAndAreConfirmed) {
  RouteEditorPeer peer(bus_folder.path(), Behaviour::kReady);
  Select(doc, {1});
  peer.SendRows(bus->Id(), HandoverLayout::kNamePosition,
                Layout1({Poi(u" Cuatro ", u"4.00000", u"5.00000"), Poi(u"\x01", u"0", u"0"), Poi(u"Cinco", u"", u"")}));
  PumpFor(std::chrono::seconds(3), [&] { return !peer.confirmations().empty(); });
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Uno", u"Cuatro", u"Cinco", u"Dos", u"Tres"}));
  EXPECT_EQ(doc.table.SelectedRows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(GetPoiCell(doc, 1, kColLat), u"5.00000");
  EXPECT_EQ(cell_edits_finished, 1);
  EXPECT_TRUE(doc.modified);
  ASSERT_EQ(peer.confirmations().size(), 1u);
  EXPECT_EQ(peer.confirmations()[0].inserted, 2u);  // the name that cleans to nothing is skipped
  EXPECT_EQ(peer.confirmations()[0].message_id, 0u);
}

// With name checking on, the second "Nuevo" duplicates the first within the same transfer, and
// "Uno" duplicates an existing row. Each raises prompt 6000, and both are answered No. A final
// message reports the 2 dropped. With no selection, the kept row goes at the end.
TEST_F(HandoverExchangeTest, DuplicatesWithinOneTransferAreCaught) {
  doc.display.check_name = true;
  prompter.answers = {Answer::No, Answer::No};
  RouteEditorPeer peer(bus_folder.path(), Behaviour::kReady);
  peer.SendRows(bus->Id(), HandoverLayout::kNamePosition,
                Layout1({Poi(u"Nuevo", u"1", u"1"), Poi(u"Nuevo", u"2", u"2"), Poi(u"Uno", u"3", u"3")}));
  PumpFor(std::chrono::seconds(3), [&] { return !peer.confirmations().empty(); });
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Uno", u"Dos", u"Tres", u"Nuevo"}));
  EXPECT_EQ(prompter.count(6000), 2);
  ASSERT_EQ(prompter.count(msg::kDuplicatesDropped), 1);
  EXPECT_EQ(prompter.asked.back().arg, u"2");
}

// ReceiveHandoverRows is called directly, without the bus. The intake's last member says whether
// the target is a device's favourites, and only then is the comment dropped; the phone is kept
// either way.
TEST_F(HandoverExchangeTest, FullRowsKeepTheirCommentExceptInADevicesFavourites) {
  BlockRecord row{{u"Bar", u"2.17340", u"41.38500", u"+34 600", u"Terraza"}};
  const std::vector<std::uint8_t> data = EncodeHandoverLayout({row}, HandoverLayout::kFullRow);
  for (const bool favourites : {false, true}) {
    Document target;
    ScriptedPrompter target_prompter;
    HandoverIntake intake{&target, &target_prompter, nullptr, {}, [favourites] { return favourites; }};
    ASSERT_EQ(ReceiveHandoverRows(intake, HandoverLayout::kFullRow, data, 0).inserted, 1);
    EXPECT_EQ(GetPoiCell(target, 0, kColPhone), u"+34 600");
    EXPECT_EQ(GetPoiCell(target, 0, kColComment), favourites ? u"" : u"Terraza") << favourites;
  }
}

// While a command runs, the rows are refused. The confirmation carries kRouteEditorBusy, and the
// document, the edit counter and the prompter are all untouched.
TEST_F(HandoverExchangeTest, BusyWindowAnswersBusyAndRefusesRowsWithoutTouchingTheDocument) {
  RouteEditorPeer peer(bus_folder.path(), Behaviour::kReady);
  BusyScope command(doc.busy);
  peer.SendRows(bus->Id(), HandoverLayout::kNamePosition, Layout1({Poi(u"Nuevo", u"1", u"1")}));
  PumpFor(std::chrono::seconds(3), [&] { return !peer.confirmations().empty(); });
  EXPECT_EQ(doc.table.RowCount(), 3);
  EXPECT_EQ(cell_edits_finished, 0);
  ASSERT_EQ(peer.confirmations().size(), 1u);
  EXPECT_EQ(peer.confirmations()[0].message_id, static_cast<std::uint32_t>(msg::kRouteEditorBusy));
  EXPECT_TRUE(prompter.asked.empty());
}

// Busy outranks document kind: a busy phonebook reports kBusy, not kNotPlainPois.
TEST_F(HandoverExchangeTest, ReadinessFollowsBusyAndDocumentKind) {
  struct Case {
    bool busy;
    DocumentKind kind;
    Readiness readiness;
  } cases[] = {{false, DocumentKind::Plain, Readiness::kReady},
               {true, DocumentKind::Plain, Readiness::kBusy},
               {false, DocumentKind::Cameras, Readiness::kNotPlainPois},
               {false, DocumentKind::Phonebook, Readiness::kNotPlainPois},
               {true, DocumentKind::Phonebook, Readiness::kBusy}};
  for (const Case& c : cases) {
    Document d;
    d.kind = c.kind;
    std::optional<BusyScope> command;
    if (c.busy) command.emplace(d.busy);
    EXPECT_EQ(ReadinessOf(d), c.readiness);
  }
}

// A malformed transfer is refused whole: the document keeps its three rows, each failure prompts
// once, and each confirmation carries kReceiveFailed.
TEST_F(HandoverExchangeTest, MalformedRowsAreRefusedWholeWith14478) {
  RouteEditorPeer peer(bus_folder.path(), Behaviour::kReady);
  const std::vector<std::uint8_t> cut = {'A', 0, 0, 0, '1', 0};  // name, lng, and no lat nor end
  peer.SendRows(bus->Id(), HandoverLayout::kNamePosition, cut);
  const std::vector<std::uint8_t> bad_layout = {1, 0, 0, 0, 9, 0, 0};
  // SendRaw bypasses the layout encoding, so the receiver sees these bytes as they stand.
  peer.SendRaw(bus->Id(), kHandoverRowsKind, bad_layout);
  PumpFor(std::chrono::seconds(3), [&] { return peer.confirmations().size() == 2; });
  EXPECT_EQ(doc.table.RowCount(), 3);
  EXPECT_EQ(prompter.count(msg::kReceiveFailed), 2);
  ASSERT_EQ(peer.confirmations().size(), 2u);
  for (const auto& c : peer.confirmations()) EXPECT_EQ(c.message_id, static_cast<std::uint32_t>(msg::kReceiveFailed));
}

}  // namespace
}  // namespace quill
