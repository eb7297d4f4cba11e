/*
 * Serves files from a folder over loopback HTTP and injects faults by path. httplib accepts
 * connections on a background thread and runs handlers on a pool, while the test thread changes
 * faults, delays and counters through the public class, which forwards to Impl. One mutex guards
 * that shared state, and one condition variable wakes waiting handlers on a release or at
 * shutdown. Bodies are sent by content providers that httplib calls after the handler has
 * returned.
 */
#include "support/test_web_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace testing_support {
namespace {

// httplib listens with a backlog of 5, too short when a hundred clients connect at once.
class LoopbackServer : public httplib::Server {
 public:
  // Calling listen again on a listening socket updates its backlog, so this has to come after the
  // bind.
  bool WidenBacklog() { return ::listen(svr_sock_, SOMAXCONN) == 0; }
};

// Maps "/a/b.png" to root/a/b.png. An empty path, one still absolute after its first slash is
// dropped ("//etc"), one with a ".." part and anything but a regular file all give nullopt, which
// the caller answers with 404.
std::optional<std::filesystem::path> FileUnder(const std::filesystem::path& root,
                                               std::string_view requestPath) {
  const std::filesystem::path relative(requestPath.substr(requestPath.starts_with('/') ? 1 : 0));
  if (relative.empty() || relative.is_absolute()) return std::nullopt;
  if (std::ranges::any_of(relative, [](const auto& part) { return part == ".."; })) {
    return std::nullopt;
  }
  auto file = root / relative;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

// Descriptors that are not connected sockets fail one of the two lookups and are passed over. The
// direction of the ports matters: when the client lives in this same process, its socket has the
// same two ports swapped, and only the server's end may match.
bool IsConnection(int fd, int localPort, int peerPort) {
  sockaddr_in local{};
  sockaddr_in peer{};
  socklen_t size = sizeof local;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return false;
  size = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
  return local.sin_family == AF_INET && ntohs(local.sin_port) == localPort &&
         ntohs(peer.sin_port) == peerPort;
}

// httplib hands a handler no socket; the connection is found by its two ports and shut, so
// the client receives nothing at all.
void ShutConnection(const httplib::Request& request) {
  std::error_code ec;
  // If the directory cannot be opened, ec keeps it from throwing, the loop has no entries and the
  // failure below is reported.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::atoi(entry.path().filename().c_str());
    // Shutting down ends the traffic but leaves the descriptor to httplib, which still owns and
    // closes it. Closing it here could let the number be reused under httplib.
    if (IsConnection(fd, request.local_port, request.remote_port)) {
      ::shutdown(fd, SHUT_RDWR);
      return;
    }
  }
  ADD_FAILURE() << "TestWebServer: no socket found to drop for " << request.path;
}

}  // namespace

class TestWebServer::Impl {
 public:
  Impl(std::filesystem::path root, Options options) : root_(std::move(root)) {
    // httplib takes ownership of the returned pool. A delayed or held request occupies its thread
    // throughout, so the thread count limits how many can wait at once.
    server_.new_task_queue = [threads = options.threads] {
      return new httplib::ThreadPool(threads);
    };
    // Headers and body leave in separate writes; without this a kept-alive connection waits for
    // the client's delayed acknowledgement before the body goes out.
    server_.set_tcp_nodelay(true);
    // httplib routes HEAD requests to Get handlers as well, which is why requests are counted by
    // method.
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      Answer(request, response);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Returning here leaves thread_ unstarted, which the destructor allows for with joinable().
    if (port_ <= 0 || !server_.WidenBacklog()) {
      ADD_FAILURE() << "TestWebServer: cannot listen on 127.0.0.1";
      return;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the accept loop, because stop() needs a running server to act on.
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server_.is_running()) ADD_FAILURE() << "TestWebServer: server did not start";
  }

  ~Impl() {
    {
      // Setting the flag under the mutex means a handler cannot check it, miss the notification
      // and then sleep. Handlers are woken before stop() and join(), since the listening thread
      // ends only after the pool has finished its work.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stopped_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  int port() const { return port_; }
  const std::filesystem::path& root() const { return root_; }

  void SetFault(std::string path, Fault fault) {
    std::lock_guard lock(mutex_);
    // Forgets an earlier release, so a new holdAfter on the same path holds again.
    released_.erase(path);
    faults_.insert_or_assign(std::move(path), fault);
  }

  void ClearFault(std::string_view path) {
    std::lock_guard lock(mutex_);
    if (const auto found = faults_.find(path); found != faults_.end()) faults_.erase(found);
  }

  void Release(std::string_view path) {
    {
      std::lock_guard lock(mutex_);
      // The release is remembered until the next SetFault for the path, so it may come before the
      // request reaches its hold point.
      released_.emplace(path);
    }
    stopped_.notify_all();
  }

  void SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
  }

  // Without a method the counts are summed: 3 GET and 1 HEAD give 4, while "GET" alone gives 3.
  std::size_t RequestCount(std::string_view path, std::optional<std::string_view> method) const {
    std::lock_guard lock(mutex_);
    const auto byMethod = counts_.find(path);
    if (byMethod == counts_.end()) return 0;
    std::size_t total = 0;
    for (const auto& [name, count] : byMethod->second) {
      if (!method || name == *method) total += count;
    }
    return total;
  }

  void ResetCounts() {
    std::lock_guard lock(mutex_);
    counts_.clear();
  }

 private:
  // The request is counted before any fault applies, so dropped and failed ones count too. The
  // fault is copied under the lock and then tested in order: delay, drop, status, file. A later
  // SetFault does not change the copy this answer uses.
  void Answer(const httplib::Request& request, httplib::Response& response) {
    Fault fault;
    std::chrono::milliseconds delay{0};
    {
      std::lock_guard lock(mutex_);
      ++counts_[request.path][request.method];
      if (const auto found = faults_.find(request.path); found != faults_.end()) {
        fault = found->second;
      }
      // The delays add up: 20 ms for the server and 50 ms for the path make 70 ms.
      delay = delay_ + fault.delay;
    }
    if (!WaitUnlessStopping(delay)) {
      response.status = 503;
      return;
    }
    if (fault.drop) {
      ShutConnection(request);
      return;
    }
    if (fault.status != 0) {
      response.status = fault.status;
      response.set_content("Injected fault", "text/plain");
      return;
    }
    const auto file = FileUnder(root_, request.path);
    if (!file) {
      response.status = 404;
      response.set_content("Not Found", "text/plain");
      return;
    }
    // Shared with the provider, which outlives this call.
    auto content = std::make_shared<const std::string>(ReadWhole(*file));
    // An endless answer ignores cutAfter, holdAfter and dripEvery.
    if (fault.endless) return SendEndless(response, content);
    // The full size is still announced. For 1000 bytes with cutAfter 400 and holdAfter 300, the
    // provider sends 300, waits for the release, sends 100 more and then fails at offset 400.
    const auto sent = std::min(content->size(), fault.cutAfter.value_or(content->size()));
    const std::size_t hold = fault.holdAfter.value_or(content->size());
    response.set_content_provider(
        content->size(), "application/octet-stream",
        [this, content, sent, hold, drip = fault.dripEvery, path = request.path](
            std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          if (offset >= sent) return false;  // hangs up short of the announced length
          if (offset >= hold && !WaitForRelease(path)) return false;
          // One byte per call; httplib calls again with the next offset until the announced length
          // is reached or false is returned.
          if (drip) return WaitUnlessStopping(*drip) && sink.write(content->data() + offset, 1);
          // Stops the first part exactly at the hold point, so the next call starts there and
          // waits.
          const std::size_t end = offset < hold ? std::min(hold, sent) : sent;
          return sink.write(content->data() + offset, std::min(length, end - offset));
        });
  }

  // Chunked, so that only the bytes received can tell the client the body is too large.
  static void SendEndless(httplib::Response& response, std::shared_ptr<const std::string> content) {
    response.set_chunked_content_provider(
        "application/octet-stream", [content, filler = std::string(64 * 1024, 'x')](
                                        std::size_t offset, httplib::DataSink& sink) {
          // The file goes out once, then 64 KiB blocks of filler follow until a write fails or the
          // server stops, as nothing here marks the body done.
          if (offset < content->size())
            return sink.write(content->data() + offset, content->size() - offset);
          return sink.write(filler.data(), filler.size());
        });
  }

  // False when the server stops first.
  bool WaitForRelease(const std::string& path) {
    std::unique_lock lock(mutex_);
    // stopped_ is shared by all paths, so a release of another path wakes this wait too and the
    // condition is checked again.
    stopped_.wait(lock, [&] { return stopping_ || released_.contains(path); });
    return !stopping_;
  }

  // False when the server is stopping, so no handler holds up the destructor.
  bool WaitUnlessStopping(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    // wait_for gives the condition's final value, so the full delay passing yields true. A zero
    // delay returns at once.
    return !stopped_.wait_for(lock, delay, [this] { return stopping_; });
  }

  const std::filesystem::path root_;
  LoopbackServer server_;
  int port_ = 0;
  std::thread thread_;

  // Guards the members below, which handlers and the test thread both use.
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, Fault, std::less<>> faults_;
  std::chrono::milliseconds delay_{0};
  std::set<std::string, std::less<>> released_;
  // Path, then method, then number of requests.
  std::map<std::string, std::map<std::string, std::size_t>, std::less<>> counts_;
};

TestWebServer::TestWebServer(std::filesystem::path root)
    : TestWebServer(std::move(root), Options{}) {}

TestWebServer::TestWebServer(std::filesystem::path root, Options options)
    : impl_(std::make_unique<Impl>(std::move(root), options)) {}

TestWebServer::~TestWebServer() = default;

std::string TestWebServer::url() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port());
}

std::string TestWebServer::url(std::string_view path) const { return url() + std::string(path); }

int TestWebServer::port() const { return impl_->port(); }

const std::filesystem::path& TestWebServer::root() const { return impl_->root(); }

void TestWebServer::SetFault(std::string path, Fault fault) {
  impl_->SetFault(std::move(path), fault);
}

void TestWebServer::Release(std::string_view path) { impl_->Release(path); }

void TestWebServer::ClearFault(std::string_view path) { impl_->ClearFault(path); }

void TestWebServer::SetDelay(std::chrono::milliseconds delay) { impl_->SetDelay(delay); }

std::size_t TestWebServer::RequestCount(std::string_view path, std::string_view method) const {
  return impl_->RequestCount(path, method);
}

std::size_t TestWebServer::RequestCount(std::string_view path) const {
  return impl_->RequestCount(path, std::nullopt);
}

void TestWebServer::ResetCounts() { impl_->ResetCounts(); }

}  // namespace testing_support
