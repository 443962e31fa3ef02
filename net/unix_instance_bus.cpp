/*
 * Lets running copies of the program find each other and exchange messages through a private
 * per-user folder. Each copy takes an id "<pid>-<16 hex digits>" and listens on "<id>.sock" there;
 * peers are found by listing the folder for such names. Every Send opens a fresh connection,
 * writes a hello frame carrying the sender's id, then one message header and its payload, and
 * closes. Poll accepts waiting connections, reads them without blocking, checks that each begins
 * with a valid hello, hands the messages to the receiver and drops connections that ended. Objects
 * come only from Open, which prepares the folder and starts listening before returning one.
 */
#include "net/unix_instance_bus.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string_view>
#include <system_error>

#include <sys/epoll.h>
#include <unistd.h>

#include "net/private_folder.h"
#include "net/unix_socket.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// The first frame on every connection names the sender; no message may use its kind.
constexpr std::uint32_t kHelloKind = 0xFFFFFFFFu;
// Only folder entries ending in this suffix are taken as peer sockets, so the hidden ".new" name
// used while listening starts is never listed.
constexpr std::string_view kSocketSuffix = ".sock";
constexpr std::size_t kRandomDigits = 16;
// 256 << 10 is 262144 bytes read per call.
constexpr std::size_t kReadChunk = std::size_t{256} << 10;

// "<pid>-<16 hex digits>": also keeps a peer's id from naming a path outside the folder.
bool IsInstanceId(std::string_view id) {
  std::size_t dash = id.find('-');
  // The dash must sit at position 1 to 10 and be followed by exactly 16 characters, so "1234-"
  // plus 16 hex digits, 21 characters in all, passes, while "-…", a missing dash, or 11 pid digits
  // fail.
  if (dash == 0 || dash == std::string_view::npos || dash > 10 || id.size() != dash + 1 + kRandomDigits) return false;
  auto digits = id.substr(0, dash);
  auto random = id.substr(dash + 1);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         std::all_of(random.begin(), random.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The pid alone could name a copy that already ended; the 16 random hex digits from random_device
// set a new copy's id apart from one left behind.
std::string NewInstanceId() {
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id = std::to_string(::getpid()) + "-";
  for (std::size_t i = 0; i < kRandomDigits; ++i) id += "0123456789abcdef"[digit(random)];
  return id;
}

// Builds the hello header, the sender's id bytes and the message header in one buffer; the payload
// is written after it by a second call.
std::vector<std::uint8_t> HelloAndHeader(const std::string& sender, std::uint32_t kind, std::size_t payload_size) {
  auto hello = BusFrameHeader(kHelloKind, static_cast<std::uint32_t>(sender.size()));
  auto header = BusFrameHeader(kind, static_cast<std::uint32_t>(payload_size));
  std::vector<std::uint8_t> bytes(hello.begin(), hello.end());
  bytes.insert(bytes.end(), sender.begin(), sender.end());
  bytes.insert(bytes.end(), header.begin(), header.end());
  return bytes;
}

}  // namespace

// One accepted connection with its own frame decoder, limited to this bus's payload_cap.
struct UnixInstanceBus::Connection {
  Connection(int socket_fd, std::size_t payload_cap) : fd(socket_fd), decoder(payload_cap) {}
  int fd;
  BusFrameDecoder decoder;
  std::string sender;  // empty until the hello frame came
  bool finished = false;
};

// XDG_RUNTIME_DIR is used only when it is an absolute path; otherwise the temporary folder, or
// "/tmp" when that cannot be found, with the uid in the name so users get different folders.
fs::path DefaultInstanceBusFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return fs::path(runtime) / "quillmap";
  std::error_code error;
  fs::path temp = fs::temp_directory_path(error);
  if (error) temp = "/tmp";
  return temp / ("quillmap-" + std::to_string(::getuid()));
}

// `error` is written on every return path, so it must point to a variable.
std::unique_ptr<UnixInstanceBus> UnixInstanceBus::Open(const fs::path& folder, const UnixInstanceBusOptions& options,
                                                       BusOpenError* error) {
  switch (PreparePrivateFolder(folder)) {
    case PrivateFolderStatus::kReady:
      break;
    case PrivateFolderStatus::kUnsafe:
      *error = BusOpenError::kUnsafeFolder;
      return nullptr;
    case PrivateFolderStatus::kUnavailable:
      *error = BusOpenError::kNoFolder;
      return nullptr;
  }
  std::unique_ptr<UnixInstanceBus> bus(new UnixInstanceBus(folder, options));
  if (!bus->Listen()) {
    *error = BusOpenError::kNoSocket;
    return nullptr;
  }
  *error = BusOpenError::kNone;
  return bus;
}

UnixInstanceBus::UnixInstanceBus(fs::path folder, const UnixInstanceBusOptions& options)
    : folder_(std::move(folder)), options_(options), id_(NewInstanceId()) {}

// Connections are dropped from the back so no erase shifts the rest; the socket file is unlinked
// only when listen_fd_ is set, which Listen leaves only after the rename took the real name.
UnixInstanceBus::~UnixInstanceBus() {
  while (!connections_.empty()) Drop(connections_.size() - 1);
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(SocketPath().c_str());
  }
  if (epoll_fd_ >= 0) ::close(epoll_fd_);
}

fs::path UnixInstanceBus::SocketPath() const { return folder_ / (id_ + std::string(kSocketSuffix)); }

// The socket listens under a hidden name first and only then takes its real one, so
// no peer ever finds it refusing connections and removes it as stale.
bool UnixInstanceBus::Listen() {
  // The leading dot and ".new" ending keep this name out of SocketIds while it is not yet ready.
  fs::path hidden = folder_ / ("." + id_ + ".new");
  listen_fd_ = ListenUnixSocket(hidden);
  if (listen_fd_ < 0) return false;
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = listen_fd_;
  // The rename comes last, so the real name appears only once the socket listens and is registered
  // with epoll; on any failure the hidden file is removed, and an already created epoll descriptor
  // stays for the destructor to close.
  bool ready = epoll_fd_ >= 0 && ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listen_fd_, &event) == 0 &&
               ::rename(hidden.c_str(), SocketPath().c_str()) == 0;
  if (!ready) {
    ::unlink(hidden.c_str());
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  return ready;
}

std::vector<std::string> UnixInstanceBus::SocketIds() const {
  std::vector<std::string> ids;
  std::error_code error;
  // With an error_code the iterator does not throw; an unreadable folder gives an empty list.
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    std::string name = entry.path().filename().string();
    if (!name.ends_with(kSocketSuffix)) continue;
    name.resize(name.size() - kSocketSuffix.size());
    // This copy's own socket and names that are not instance ids are skipped.
    if (name != id_ && IsInstanceId(name)) ids.push_back(std::move(name));
  }
  // Sorted, so Peers and Broadcast visit peers in a fixed order of their ids.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// A socket nobody listens on is what a copy that ended without closing leaves behind.
int UnixInstanceBus::Connect(const std::string& peer) {
  // Returns a connected descriptor or -1; an invalid id or this copy's own id is never connected
  // to.
  if (!IsInstanceId(peer) || peer == id_) return -1;
  fs::path path = folder_ / (peer + std::string(kSocketSuffix));
  int fd = -1;
  auto deadline = std::chrono::steady_clock::now() + options_.send_time_limit;
  // Only a refused connection removes the socket file; a timeout or a listener of another user
  // leaves it in place.
  if (ConnectUnixSocket(path, deadline, &fd) == ConnectResult::kRefused) ::unlink(path.c_str());
  return fd;
}

// A peer counts only when a connection to it succeeds; the probe connection is closed at once,
// which the peer sees as a connection ending without a hello, and probing also clears stale
// sockets.
std::vector<std::string> UnixInstanceBus::Peers() {
  std::vector<std::string> peers;
  for (auto& id : SocketIds()) {
    int fd = Connect(id);
    if (fd < 0) continue;
    ::close(fd);
    peers.push_back(std::move(id));
  }
  return peers;
}

bool UnixInstanceBus::Send(const std::string& peer, std::uint32_t kind, std::span<const std::uint8_t> payload) {
  // The hello kind is reserved, and a payload over payload_cap or too large for the 32-bit size
  // field is refused before any connection is made.
  if (kind == kHelloKind || payload.size() > options_.payload_cap || payload.size() > UINT32_MAX) return false;
  int fd = Connect(peer);
  if (fd < 0) return false;
  // One deadline covers both writes, measured from after the connect, which has its own deadline
  // of the same length.
  auto deadline = std::chrono::steady_clock::now() + options_.send_time_limit;
  bool sent = WriteAllBy(fd, HelloAndHeader(id_, kind, payload.size()), deadline) && WriteAllBy(fd, payload, deadline);
  ::close(fd);
  return sent;
}

int UnixInstanceBus::Broadcast(std::uint32_t kind, std::span<const std::uint8_t> payload) {
  int reached = 0;
  // Sends run one after another, each on its own connection, so slow peers add up; the result
  // counts the peers that took the whole message.
  for (const auto& id : SocketIds()) reached += Send(id, kind, payload) ? 1 : 0;
  return reached;
}

int UnixInstanceBus::Poll(const Receiver& receive) {
  AcceptAll();
  int delivered = 0;
  // Connections are read in the order they came: one sender's messages keep their order.
  for (std::size_t i = 0; i < connections_.size(); ++i) delivered += ReadAll(*connections_[i], receive);
  // Runs from the back so erasing index i leaves the indices still to visit unchanged.
  for (std::size_t i = connections_.size(); i-- > 0;) {
    if (connections_[i]->finished) Drop(i);
  }
  // Lets the watched descriptor settle until something new comes.
  epoll_event events[64];
  ::epoll_wait(epoll_fd_, events, 64, 0);
  return delivered;
}

void UnixInstanceBus::AcceptAll() {
  // AcceptUnixSocket returns -1 once no connection waits, so this drains every pending connection.
  for (int fd = AcceptUnixSocket(listen_fd_); fd >= 0; fd = AcceptUnixSocket(listen_fd_)) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event);
    connections_.push_back(std::make_unique<Connection>(fd, options_.payload_cap));
  }
}

// Reads what has arrived without waiting; a connection that broke the frame rules or
// ended is finished (a frame cut short is dropped with it).
int UnixInstanceBus::ReadAll(Connection& connection, const Receiver& receive) {
  // Allocated once, on first use, and shared by all connections, since each read's bytes are fed
  // to the decoder at once.
  if (read_buffer_.empty()) read_buffer_.resize(kReadChunk);
  int delivered = 0;
  while (!connection.finished) {
    ssize_t got = ::read(connection.fd, read_buffer_.data(), read_buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // A return of 0 means the peer closed; EAGAIN or EWOULDBLOCK only means nothing more has
      // arrived yet, so the connection stays open for the next Poll.
      connection.finished = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
    // A failed Feed marks the connection finished, but Deliver still runs and hands over frames
    // that were already complete.
    connection.finished = !connection.decoder.Feed({read_buffer_.data(), static_cast<std::size_t>(got)});
    delivered += Deliver(connection, receive);
  }
  return delivered;
}

// The first frame must be a hello whose payload is a valid instance id; a later hello, or a bad
// first frame, ends the connection, and every other frame is passed to `receive` with that sender.
int UnixInstanceBus::Deliver(Connection& connection, const Receiver& receive) {
  int delivered = 0;
  while (auto frame = connection.decoder.Next()) {
    bool hello = frame->kind == kHelloKind;
    if (connection.sender.empty()) {
      std::string sender(frame->payload.begin(), frame->payload.end());
      // An empty hello payload fails IsInstanceId, so an empty `sender` can only mean no hello has
      // come yet.
      connection.finished = !hello || !IsInstanceId(sender);
      if (connection.finished) return delivered;
      connection.sender = std::move(sender);
      continue;
    }
    if (hello) {
      connection.finished = true;
      return delivered;
    }
    receive(BusMessage{connection.sender, frame->kind, std::move(frame->payload)});
    ++delivered;
  }
  connection.finished = connection.finished || connection.decoder.broken();
  return delivered;
}

// The descriptor leaves the epoll set before it is closed, and its Connection is destroyed by the
// erase.
void UnixInstanceBus::Drop(std::size_t index) {
  int fd = connections_[index]->fd;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
  ::close(fd);
  connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace quill
