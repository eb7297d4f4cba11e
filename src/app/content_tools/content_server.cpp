#include "app/content_tools/content_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

namespace app {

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
  // sharing the port.
  impl_->server.set_socket_options([](socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Stopping waits for idle kept-alive connections to time out; keep that short.
  impl_->server.set_keep_alive_timeout(1);
  // Headers and body leave in separate writes; without this a kept-alive connection waits for
  // the client's delayed acknowledgement before the body goes out.
  impl_->server.set_tcp_nodelay(true);
  // The mount point answers GET and HEAD from the folder and refuses paths that climb out of it.
  impl_->server.set_mount_point("/", root.string());
  // Files without an extension are the content bundles: binary, not the library's plain text.
  impl_->server.set_post_routing_handler(
      [](const httplib::Request& request, httplib::Response& response) {
        if ((response.status != 200 && response.status != 206) ||
            std::filesystem::path(request.path).has_extension())
          return;
        response.headers.erase("Content-Type");
        response.set_header("Content-Type", "application/octet-stream");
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
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!impl_->server.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!impl_->server.is_running()) error_ = "the server did not start";
}

ContentServer::~ContentServer() = default;

std::string ContentServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace app
