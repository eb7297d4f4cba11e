/*
 * Relays TCP connections and delays only the direction from server to client. One thread accepts
 * clients, and each connection runs three more: upstream copies requests at once, downstream
 * stamps what the server sends with a due time and queues it, and delivery sends each piece when
 * it is due. The last two share the queue under the connection's mutex. Connections are kept until
 * the relay is destroyed.
 */
#include "support/delay_line.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// `send` may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the process.
bool SendAll(int socket, const char* data, std::size_t size) {
  while (size > 0) {
    const auto sent = ::send(socket, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Without this, Nagle's algorithm could hold back small writes and add waiting time beyond the
// chosen delay.
void NoDelay(int socket) {
  const int on = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

// One client's connection and its server side, with the server's bytes on their way back.
struct DelayLine::Connection {
  int client = -1;
  int server = -1;
  std::mutex mutex;
  std::condition_variable changed;
  // One thread appends with a constant delay, so due times never decrease and the front is always
  // next.
  std::deque<std::pair<Clock::time_point, std::string>> pending;  // due time, bytes
  bool serverDone = false;
  std::thread upstream, downstream, delivery;

  // Shutting the sockets down wakes threads blocked in `recv`, and `serverDone` wakes the delivery
  // thread. The descriptors are closed only after the joins, so no thread can use a number the
  // system has reused. Threads may never have started if the server could not be reached.
  ~Connection() {
    ::shutdown(client, SHUT_RDWR);
    ::shutdown(server, SHUT_RDWR);
    {
      std::lock_guard lock(mutex);
      serverDone = true;
    }
    changed.notify_all();
    for (auto* thread : {&upstream, &downstream, &delivery})
      if (thread->joinable()) thread->join();
    ::close(client);
    ::close(server);
  }
};

DelayLine::DelayLine(int serverPort, std::chrono::milliseconds delay)
    : serverPort_(serverPort), delay_(delay) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 lets the system pick a free one, which `getsockname` then reads back. On failure
  // `port_` stays 0 and no thread starts.
  auto address = Loopback(0);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 512) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

DelayLine::~DelayLine() {
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  // The acceptor must have ended before the connections are cleared, or it could still add one.
  if (acceptor_.joinable()) acceptor_.join();
  ::close(listener_);
  std::lock_guard lock(mutex_);
  connections_.clear();
}

std::string DelayLine::url(const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_);
}

void DelayLine::Accept() {
  while (!stopping_) {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    Relay(client);
  }
}

void DelayLine::Relay(int client) {
  auto connection = std::make_unique<Connection>();
  Connection& c = *connection;
  c.client = client;
  c.server = ::socket(AF_INET, SOCK_STREAM, 0);
  const auto server = Loopback(serverPort_);
  if (::connect(c.server, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0)
    return;  // the client sees its connection closed
  NoDelay(c.client);
  NoDelay(c.server);
  // The threads keep a reference to the connection. It stays valid when the pointer moves into the
  // list, as the object itself does not move.
  c.upstream = std::thread([&c] {
    char buffer[64 * 1024];
    for (ssize_t got; (got = ::recv(c.client, buffer, sizeof buffer, 0)) > 0;)
      if (!SendAll(c.server, buffer, static_cast<std::size_t>(got))) break;
    ::shutdown(c.server, SHUT_WR);
  });
  c.downstream = std::thread([&c, delay = delay_] {
    char buffer[64 * 1024];
    for (ssize_t got; (got = ::recv(c.server, buffer, sizeof buffer, 0)) > 0;) {
      std::lock_guard lock(c.mutex);
      // The due time counts from arrival, so delays do not add up: with 50 ms, pieces received at
      // 0 and 5 ms leave at 50 and 55 ms.
      c.pending.emplace_back(Clock::now() + delay,
                             std::string(buffer, static_cast<std::size_t>(got)));
      c.changed.notify_all();
    }
    std::lock_guard lock(c.mutex);
    c.serverDone = true;
    c.changed.notify_all();
  });
  c.delivery = std::thread([&c] {
    std::unique_lock lock(c.mutex);
    for (;;) {
      // Once the server is done, what is still queued goes out first; the loop ends on an empty
      // queue.
      c.changed.wait(lock, [&] { return c.serverDone || !c.pending.empty(); });
      if (c.pending.empty()) break;
      auto [due, bytes] = std::move(c.pending.front());
      c.pending.pop_front();
      // Sleeping and sending happen without the lock, so downstream can go on stamping new
      // arrivals on time.
      lock.unlock();
      std::this_thread::sleep_until(due);
      const bool sent = SendAll(c.client, bytes.data(), bytes.size());
      lock.lock();
      if (!sent) break;
    }
    ::shutdown(c.client, SHUT_WR);
  });
  std::lock_guard lock(mutex_);
  connections_.push_back(std::move(connection));
}

}  // namespace testing_support
