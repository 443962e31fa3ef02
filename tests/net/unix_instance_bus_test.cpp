/*
 * Exercises UnixInstanceBus, where each instance opened on a folder owns a socket file there,
 * finds the others through that folder, and exchanges framed messages with them. Each test runs in
 * its own scratch folder, and buses opened with OpenBus share `folder_`. Receipt works as it does
 * in the window: wait on WatchFd, then call Poll, which hands each complete message to a callback.
 * The tests cover delivery order and size, dropping of rule-breaking connections, clean-up of
 * stale and own sockets, the ownership and mode the folder must have, and where the default folder
 * lies.
 */
#include "net/unix_instance_bus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "net/unix_socket.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Mixes the high bits of the index into each value, so long payloads do not repeat every 256 bytes
// and a misplaced block shows up.
Bytes Pattern(std::size_t size, int seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i >> 8) ^ (i * 13) ^ seed);
  return bytes;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Builds a frame by hand so a test can write raw bytes, valid or not, straight onto a socket.
Bytes Frame(std::uint32_t kind, const Bytes& payload) {
  auto header = BusFrameHeader(kind, static_cast<std::uint32_t>(payload.size()));
  Bytes bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

// Uses lstat, so a symbolic link reports its own mode rather than its target's. The 07777 mask
// keeps the permission and special bits. If lstat fails, the zeroed struct gives 0.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

class UnixInstanceBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static serial counts up across tests, and the pid tells apart runs going on at the same
    // time, so each test gets a fresh scratch folder. folder_ itself is left for the bus to
    // create.
    static int serial = 0;
    scratch_ = fs::temp_directory_path() / ("quill_bus_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(scratch_);
    fs::create_directory(scratch_);
    folder_ = scratch_ / "bus";
  }
  void TearDown() override { fs::remove_all(scratch_); }

  // Returns the bus even when Open fails, so callers must check it for null; the EXPECT records
  // any error code.
  std::unique_ptr<UnixInstanceBus> OpenBus(std::size_t payload_cap = kDefaultBusPayloadCap) {
    UnixInstanceBusOptions options;
    options.payload_cap = payload_cap;
    BusOpenError error = BusOpenError::kNone;
    auto bus = UnixInstanceBus::Open(folder_, options, &error);
    EXPECT_EQ(error, BusOpenError::kNone);
    return bus;
  }

  // Waits on the watched descriptor, as the window does, until `count` messages came.
  static std::vector<BusMessage> Receive(InstanceBus& bus, std::size_t count) {
    std::vector<BusMessage> got;
    // Gives up after 10 s and returns what came, so a lost message shows as a short vector rather
    // than a hang. Poll runs after every wait, ready or timed out, and may deliver more than
    // `count` messages.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (got.size() < count && Clock::now() < deadline) {
      pollfd entry{bus.WatchFd(), POLLIN, 0};
      ::poll(&entry, 1, 100);
      bus.Poll([&](const BusMessage& message) { got.push_back(message); });
    }
    return got;
  }

  static bool WatchFdReadable(const InstanceBus& bus) {
    // A zero timeout asks whether the descriptor is readable right now, without waiting.
    pollfd entry{bus.WatchFd(), POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
  }

  fs::path scratch_, folder_;
};

TEST_F(UnixInstanceBusTest, InstancesFindEachOtherSendAndBroadcast) {
  auto a = OpenBus();
  auto b = OpenBus();
  auto c = OpenBus();
  ASSERT_TRUE(a && b && c);
  // Peers lists the other instances' ids in sorted order and leaves out the caller.
  std::vector<std::string> others = {b->Id(), c->Id()};
  std::sort(others.begin(), others.end());
  EXPECT_EQ(a->Peers(), others);
  EXPECT_EQ(b->Peers().size(), 2u);
  // The folder the bus created must be readable, writable and searchable by its owner alone.
  EXPECT_EQ(ModeOf(folder_), 0700u);

  ASSERT_TRUE(a->Send(b->Id(), 5, Text("row")));
  auto to_b = Receive(*b, 1);
  ASSERT_EQ(to_b.size(), 1u);
  EXPECT_EQ(to_b[0].sender, a->Id());
  EXPECT_EQ(to_b[0].kind, 5u);
  EXPECT_EQ(to_b[0].payload, Text("row"));
  EXPECT_FALSE(WatchFdReadable(*b)) << "nothing left to do, the window must not wake again";

  // Broadcast returns how many peers it reached, here the two others.
  EXPECT_EQ(c->Broadcast(9, {}), 2);
  for (auto* bus : {a.get(), b.get()}) {
    auto got = Receive(*bus, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].sender, c->Id());
    EXPECT_EQ(got[0].kind, 9u);
    EXPECT_TRUE(got[0].payload.empty());
  }
  // Poll returns the number of messages it delivered, so 0 shows the sender got nothing back.
  EXPECT_EQ(c->Poll([](const BusMessage&) { ADD_FAILURE() << "a broadcast reached its own sender"; }), 0);
}

TEST_F(UnixInstanceBusTest, MessagesArriveWholeAndInOrder) {
  auto a = OpenBus();
  auto b = OpenBus();
  ASSERT_TRUE(a && b);
  constexpr int kCount = 60;
  // Payload sizes run from 0 up to 59 × 997 = 58823 bytes, each with its own kind and seed, so any
  // reordering or mix-up between messages fails the comparison.
  for (int i = 0; i < kCount; ++i) ASSERT_TRUE(a->Send(b->Id(), 100 + i, Pattern(i * 997, i)));
  auto got = Receive(*b, kCount);
  ASSERT_EQ(got.size(), std::size_t{kCount});
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(got[i].kind, std::uint32_t(100 + i));
    EXPECT_EQ(got[i].payload, Pattern(i * 997, i)) << "message " << i;
  }
}

// Far more than a socket buffer holds: the sender blocks while the receiver reads.
TEST_F(UnixInstanceBusTest, BigPayloadArrivesWhole) {
  auto a = OpenBus();
  auto b = OpenBus();
  ASSERT_TRUE(a && b);
  Bytes big = Pattern(std::size_t{12} << 20, 7);
  std::atomic<bool> sent{false};
  // Send blocks until b reads, so it runs on its own thread while the main thread polls b; its
  // result is read only after join.
  std::thread sender([&] { sent = a->Send(b->Id(), 2, big); });
  auto got = Receive(*b, 1);
  sender.join();
  EXPECT_TRUE(sent);
  ASSERT_EQ(got.size(), 1u);
  // Compared with == so that a mismatch does not print 12 MiB of bytes.
  EXPECT_TRUE(got[0].payload == big);
}

// A connection that breaks the rules is dropped on its own; a good message from
// another peer that came after it still arrives.
TEST_F(UnixInstanceBusTest, BadStreamsAreDroppedAndGoodPeersStillHeard) {
  constexpr std::size_t kCap = 4096;
  auto a = OpenBus();
  auto b = OpenBus(kCap);
  ASSERT_TRUE(a && b);
  // Every case but one starts with this frame carrying a's id; the case without it shows that a
  // connection skipping it is dropped.
  const Bytes hello = Frame(0xFFFFFFFFu, Text(a->Id()));
  auto with_hello = [&](const Bytes& frame) {
    Bytes bytes = hello;
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    return bytes;
  };
  Bytes wrong_magic = with_hello(Frame(1, Text("x")));
  // Overwrites the first byte of the frame that follows the hello.
  wrong_magic[hello.size()] = 'X';
  Bytes cut_short = with_hello(Frame(1, Pattern(100, 1)));
  cut_short.erase(cut_short.end() - 60, cut_short.end());  // 40 of its 100 payload bytes
  struct Case {
    const char* what;
    Bytes bytes;
    bool keep_open;
    bool dropped;
  };
  const Case cases[] = {
      {"wrong magic", wrong_magic, true, true},
      {"length over the cap", with_hello(Frame(1, Pattern(kCap + 1, 1))), true, true},
      {"no hello first", Frame(1, Text("x")), true, true},
      {"hello naming no instance", with_hello(Frame(0xFFFFFFFFu, Text("../../x"))), true, true},
      {"cut short and closed", cut_short, false, true},
      {"cut short and left open", cut_short, true, false},
  };
  // Each case uses its own raw connection to b. After the bad bytes are written, a good message
  // from a must still arrive and be the only thing delivered.
  for (const auto& c : cases) {
    int raw = -1;
    ASSERT_EQ(ConnectUnixSocket(b->SocketPath(), Clock::now() + std::chrono::seconds(5), &raw), ConnectResult::kConnected);
    ASSERT_TRUE(WriteAllBy(raw, c.bytes, Clock::now() + std::chrono::seconds(5))) << c.what;
    // Only the closed case shuts the connection here; the open cases are closed after the check
    // below.
    if (!c.keep_open) ::close(raw);
    ASSERT_TRUE(a->Send(b->Id(), 8, Text("good"))) << c.what;
    auto got = Receive(*b, 1);
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0].payload, Text("good")) << c.what;
    EXPECT_EQ(b->Poll([&](const BusMessage&) { ADD_FAILURE() << c.what << ": bad stream delivered"; }), 0);
    if (c.keep_open) {
      char byte;
      // With MSG_DONTWAIT, a return of 0 means b has closed its end, while a connection b still
      // holds open and silent gives -1. The open cut-short frame must be kept, since more bytes
      // may still come.
      ssize_t read = ::recv(raw, &byte, 1, MSG_DONTWAIT);
      EXPECT_EQ(read == 0, c.dropped) << c.what;
      ::close(raw);
    }
  }
}

// The receiver drops a message over its cap while the sender is still writing it.
TEST_F(UnixInstanceBusTest, PeerThatHangsUpMidSendFailsTheSendWithoutSignal) {
  auto a = OpenBus();
  // A 1024-byte cap against an 8 MiB payload: b refuses the frame from its header and closes while
  // a is still writing.
  auto b = OpenBus(1024);
  ASSERT_TRUE(a && b);
  std::atomic<bool> done{false};
  bool sent = true;
  std::thread sender([&] {
    sent = a->Send(b->Id(), 1, Pattern(std::size_t{8} << 20, 1));
    done = true;
  });
  auto deadline = Clock::now() + std::chrono::seconds(10);
  // b must keep polling, or it would never read the header, and a's write would block on a full
  // socket instead of failing. The loop ends when the sender finishes or after 10 s.
  while (!done && Clock::now() < deadline) {
    pollfd entry{b->WatchFd(), POLLIN, 0};
    ::poll(&entry, 1, 20);
    b->Poll([](const BusMessage&) { ADD_FAILURE() << "message over the cap delivered"; });
  }
  sender.join();
  // Writing to a closed socket raises SIGPIPE by default, which would end the test process.
  // Reaching this line with a false result shows the send failed quietly.
  EXPECT_FALSE(sent);
}

TEST_F(UnixInstanceBusTest, StaleSocketsAreRemovedAndClosingRemovesOwnSocket) {
  auto a = OpenBus();
  ASSERT_TRUE(a);
  // what a copy that crashed leaves: a socket file nobody listens on
  fs::path stale = folder_ / "4000000-0123456789abcdef.sock";
  // Binding creates the socket file; closing it without listening leaves a file on which
  // connections are refused.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  // A plain file in the folder must survive the clean-up of dead sockets.
  std::ofstream(folder_ / "notes.txt") << "not a socket";
  ASSERT_TRUE(fs::exists(stale));

  // Sending to the dead id fails and removes its socket file, while the plain file stays.
  EXPECT_FALSE(a->Send("4000000-0123456789abcdef", 1, {}));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(folder_ / "notes.txt"));

  auto b = OpenBus();
  ASSERT_TRUE(b);
  std::string b_id = b->Id();
  fs::path b_socket = b->SocketPath();
  EXPECT_TRUE(fs::exists(b_socket));
  EXPECT_EQ(a->Peers(), std::vector<std::string>{b_id});
  // Destroying b removes its own socket, so a no longer lists or reaches it.
  b.reset();
  EXPECT_FALSE(fs::exists(b_socket));
  EXPECT_TRUE(a->Peers().empty());
  EXPECT_FALSE(a->Send(b_id, 1, {}));
  EXPECT_FALSE(a->Send("../bus/x", 1, {})) << "a peer id never names a path";
}

TEST_F(UnixInstanceBusTest, FolderMustBeThisUsersAlone) {
  struct Case {
    const char* what;
    std::optional<mode_t> existing_mode;  // none: the folder is missing
    BusOpenError error;
  };
  // Any group or other permission bit on an existing folder makes Open fail with kUnsafeFolder and
  // return no bus. A missing folder is created.
  const Case cases[] = {
      {"missing folder is made", std::nullopt, BusOpenError::kNone},
      {"private folder", 0700, BusOpenError::kNone},
      {"group may read", 0750, BusOpenError::kUnsafeFolder},
      {"others may enter", 0701, BusOpenError::kUnsafeFolder},
      {"everyone may write", 0777, BusOpenError::kUnsafeFolder},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder_);
    if (c.existing_mode) {
      // Calling chmod after creating the folder sets the exact mode whatever the umask is.
      fs::create_directory(folder_);
      ::chmod(folder_.c_str(), *c.existing_mode);
    }
    BusOpenError error = BusOpenError::kNone;
    auto bus = UnixInstanceBus::Open(folder_, {}, &error);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(bus != nullptr, c.error == BusOpenError::kNone) << c.what;
    // Only a folder that the bus created itself is checked for mode 0700.
    if (!c.existing_mode) {
      EXPECT_EQ(ModeOf(folder_), 0700u) << c.what;
    }
  }

  fs::remove_all(folder_);
  fs::path real = scratch_ / "real";
  fs::create_directory(real);
  ::chmod(real.c_str(), 0700);
  // folder_ becomes a link to a private folder, and Open must still refuse it. A folder whose
  // parent is missing must give kNoFolder rather than being created.
  fs::create_directory_symlink(real, folder_);
  BusOpenError error = BusOpenError::kNone;
  EXPECT_FALSE(UnixInstanceBus::Open(folder_, {}, &error));
  EXPECT_EQ(error, BusOpenError::kUnsafeFolder) << "a link to a folder";
  EXPECT_FALSE(UnixInstanceBus::Open(scratch_ / "no" / "bus", {}, &error));
  EXPECT_EQ(error, BusOpenError::kNoFolder);
}

TEST(InstanceBusFolderTest, RuntimeFolderOrPerUserTemporaryFolder) {
  // The old value is saved so it can be put back afterwards; if it was unset, it stays unset.
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
  // With XDG_RUNTIME_DIR set, the folder is quillmap inside it; without it, the folder is
  // quillmap- plus the user id inside the temporary folder.
  EXPECT_EQ(DefaultInstanceBusFolder(), fs::path("/run/user/1234/quillmap"));
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(DefaultInstanceBusFolder(), fs::temp_directory_path() / ("quillmap-" + std::to_string(::getuid())));
  if (restore) ::setenv("XDG_RUNTIME_DIR", restore->c_str(), 1);
}

}  // namespace
}  // namespace quill
