// Two windows of one process talk over the bus as two running copies would; a
// message waits while its window runs a command.
#include "app/bus_link.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "app/main_window.h"

namespace quill::app {
namespace {

constexpr std::uint32_t kTestKind = 0x7e57;

// Lets the event loop run until `done` or two seconds pass.
bool ProcessUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TEST(BusLinkTest, AWindowHearsAnotherWindowBetweenCommands) {
  MainWindow sender, receiver;
  ASSERT_NE(sender.bus_link()->bus(), nullptr);
  ASSERT_NE(receiver.bus_link()->bus(), nullptr);
  InstanceBus& from = *sender.bus_link()->bus();
  const std::string to = receiver.bus_link()->bus()->Id();
  std::vector<std::string> heard;
  receiver.bus_link()->inbox()->On(kTestKind, [&](const BusMessage& m) {
    heard.emplace_back(m.payload.begin(), m.payload.end());
  });
  const std::vector<std::uint8_t> first{'o', 'n', 'e'}, second{'t', 'w', 'o'};

  ASSERT_TRUE(from.Send(to, kTestKind, first));
  EXPECT_TRUE(ProcessUntil([&] { return heard.size() == 1; }));

  {
    BusyScope command(receiver.document().busy);
    ASSERT_TRUE(from.Send(to, kTestKind, second));
    ProcessUntil([&] { return receiver.bus_link()->inbox()->waiting(); });
    EXPECT_TRUE(receiver.bus_link()->inbox()->waiting());
    EXPECT_EQ(heard.size(), 1u);
  }
  receiver.Tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace quill::app
