// Messages from other copies wait while a command runs.
#include "shell/bus_inbox.h"

#include <gtest/gtest.h>

#include <deque>

namespace quill {
namespace {

// A fake bus that keeps arriving messages in a queue. Poll hands them to the receiver in order,
// pops each only after the receiver returns, and reports how many it passed on. The other members
// do nothing: there are no peers, Send fails and Broadcast reaches no one.
class QueuedBus : public InstanceBus {
 public:
  std::deque<BusMessage> arrived;
  const std::string& Id() const override { return id_; }
  std::vector<std::string> Peers() override { return {}; }
  bool Send(const std::string&, std::uint32_t, std::span<const std::uint8_t>) override { return false; }
  int Broadcast(std::uint32_t, std::span<const std::uint8_t>) override { return 0; }
  int WatchFd() const override { return -1; }
  int Poll(const Receiver& receive) override {
    int n = 0;
    for (; !arrived.empty(); ++n) {
      receive(arrived.front());
      arrived.pop_front();
    }
    return n;
  }

 private:
  std::string id_ = "me";
};

// While a BusyScope holds the counter and only ordinary handlers are registered, Deliver reads
// nothing. The messages stay on the bus and waiting() reports them. Once the scope ends, one
// Deliver passes them on in arrival order.
TEST(BusInboxTest, MessagesWaitForTheRunningCommandThenArriveInOrder) {
  QueuedBus bus;
  BusyCounter busy;
  BusInbox inbox(bus, busy);
  std::vector<std::string> heard;
  inbox.On(7, [&](const BusMessage& m) { heard.push_back(m.sender); });
  bus.arrived = {{"a", 7, {}}, {"b", 99, {}}, {"c", 7, {}}};

  {
    BusyScope command(busy);
    EXPECT_FALSE(inbox.Deliver());
    EXPECT_TRUE(inbox.waiting());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(bus.arrived.size(), 3u);  // left on the bus, not read and lost
  }
  EXPECT_TRUE(inbox.Deliver());
  EXPECT_FALSE(inbox.waiting());
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));  // kind 99 has no handler
  EXPECT_TRUE(bus.arrived.empty());
}

// A handler registered with OnEvenWhenBusy runs during a command. The ordinary messages read
// alongside it are held back, not dropped.
TEST(BusInboxTest, AnswersGoOutWhileBusyAndTheRestWaitsInOrder) {
  QueuedBus bus;
  BusyCounter busy;
  BusInbox inbox(bus, busy);
  std::vector<std::string> heard, answered;
  inbox.On(7, [&](const BusMessage& m) { heard.push_back(m.sender); });
  inbox.OnEvenWhenBusy(8, [&](const BusMessage& m) { answered.push_back(m.sender); });
  bus.arrived = {{"a", 7, {}}, {"q", 8, {}}, {"b", 7, {}}};
  {
    BusyScope command(busy);
    inbox.Deliver();
    EXPECT_EQ(answered, (std::vector<std::string>{"q"}));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(inbox.waiting());
  }
  // Overwriting the queue here would lose "a" and "b" if they were still on the bus. Their arrival
  // before "c" shows that the inbox took them off and kept them itself.
  bus.arrived = {{"c", 7, {}}};
  EXPECT_TRUE(inbox.Deliver());
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(inbox.waiting());
}

}  // namespace
}  // namespace quill
