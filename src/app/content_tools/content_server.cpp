#include "app/content_tools/content_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

namespace app {
namespace {

// Connections waiting to be accepted (the library's own is 5), and connections served at once:
// a kept-alive connection holds its worker until the client closes it, so a client of its own
// each for the parallel downloads a content server sees.
constexpr int kListenBacklog = 1024;
constexpr std::size_t kWorkers = 96;

// A file's validator as static servers give it: its size and modification time.
struct FileStamp {
  std::string etag;
  std::string lastModified;  // an HTTP date
};

// The regular file under `root` a request's (decoded) path names, and its stamp; nothing for a
// path that climbs out of the tree or names no file.
std::optional<FileStamp> StampOf(const std::filesystem::path& root, const std::string& path) {
  const std::filesystem::path relative = std::filesystem::path(path).relative_path();
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  const std::filesystem::path file = root / relative;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  const auto since = std::chrono::file_clock::to_sys(modified);
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(since.time_since_epoch()).count();
  char etag[64];
  std::snprintf(etag, sizeof etag, "\"%jx-%llx\"", static_cast<std::uintmax_t>(size),
                static_cast<unsigned long long>(nanoseconds));
  const std::time_t seconds = std::chrono::system_clock::to_time_t(since);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char date[64];
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return FileStamp{etag, date};
}

// Whether an If-None-Match list names the validator (weak comparison, as for GET and HEAD).
bool NamesEtag(const std::string& list, const std::string& etag) {
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    std::string tag = list.substr(start, end - start);
    tag.erase(0, tag.find_first_not_of(" \t"));
    tag.erase(tag.find_last_not_of(" \t") + 1);
    if (tag.starts_with("W/")) tag.erase(0, 2);
    if (tag == "*" || tag == etag) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

class ContentServer::Impl {
 public:
  httplib::Server server;
  std::thread thread;

  ~Impl() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
};

ContentServer::ContentServer(std::filesystem::path root, int port)
    : impl_(std::make_unique<Impl>()) {
  if (!std::filesystem::is_directory(root)) {
    error_ = root.string() + " is not a folder";
    return;
  }
  // Without the library's default SO_REUSEPORT a second server on a busy port fails instead of
  // sharing the port. The listening socket is kept to widen its backlog once bound.
  socket_t listening = INVALID_SOCKET;
  impl_->server.set_socket_options([&listening](socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listening = socket;
  });
  impl_->server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // Stopping waits for idle kept-alive connections to time out; keep that short.
  impl_->server.set_keep_alive_timeout(1);
  // Headers and body leave in separate writes; without this a kept-alive connection waits for
  // the client's delayed acknowledgement before the body goes out.
  impl_->server.set_tcp_nodelay(true);
  // The mount point answers GET and HEAD from the folder and refuses paths that climb out of it.
  impl_->server.set_mount_point("/", root.string());
  // The library's own name for it is not one players know.
  impl_->server.set_file_extension_and_mimetype_mapping("wav", "audio/wav");
  // A client that holds the file as it is now gets 304 without the file being read.
  impl_->server.set_pre_routing_handler(
      [root](const httplib::Request& request, httplib::Response& response) {
        if (!request.has_header("If-None-Match") ||
            (request.method != "GET" && request.method != "HEAD"))
          return httplib::Server::HandlerResponse::Unhandled;
        const auto stamp = StampOf(root, request.path);
        if (!stamp || !NamesEtag(request.get_header_value("If-None-Match"), stamp->etag))
          return httplib::Server::HandlerResponse::Unhandled;
        response.status = 304;
        response.set_header("ETag", stamp->etag);
        response.set_header("Last-Modified", stamp->lastModified);
        return httplib::Server::HandlerResponse::Handled;
      });
  impl_->server.set_post_routing_handler(
      [root](const httplib::Request& request, httplib::Response& response) {
        if (response.status != 200 && response.status != 206) return;
        // Files without an extension are the content bundles: binary, not the library's plain
        // text.
        if (!std::filesystem::path(request.path).has_extension()) {
          response.headers.erase("Content-Type");
          response.set_header("Content-Type", "application/octet-stream");
        }
        // HEAD has it from the library.
        if (request.method == "GET") response.set_header("Accept-Ranges", "bytes");
        if (const auto stamp = StampOf(root, request.path)) {
          response.set_header("ETag", stamp->etag);
          response.set_header("Last-Modified", stamp->lastModified);
        }
      });
  if (port == 0) {
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
  } else if (impl_->server.bind_to_port("127.0.0.1", port)) {
    port_ = port;
  }
  if (port_ <= 0) {
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(port);
    port_ = 0;
    return;
  }
  // Listening again on a listening socket sets its backlog anew.
  if (listening != INVALID_SOCKET && ::listen(listening, kListenBacklog) != 0) {
    error_ = "cannot widen the backlog of 127.0.0.1:" + std::to_string(port_);
    return;
  }
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!impl_->server.is_running()) error_ = "the server did not start";
}

ContentServer::~ContentServer() = default;

std::string ContentServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace app
