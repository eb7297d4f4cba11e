#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace app {

// Serves a content server tree over HTTP on 127.0.0.1: GET and HEAD with Content-Length, ranges,
// validators (ETag, Last-Modified, 304 for a matching If-None-Match), 404 for what is not there,
// nothing outside the tree. It listens once constructed and stops when destroyed.
class ContentServer {
 public:
  // Port 0 takes a free port.
  ContentServer(std::filesystem::path root, int port);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Empty when it listens; otherwise why it does not.
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string url() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  int port_ = 0;
};

}  // namespace app
