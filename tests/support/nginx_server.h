#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/temporary_folder.h"

namespace testing_support {

// One request as nginx's access log has it.
struct NginxAccess {
  std::string method;
  std::string path;
  int status = 0;
  std::uint64_t bytesSent = 0;  // headers and body, as they went on the wire
  std::string protocol;         // "HTTP/1.1", "HTTP/2.0"
};

// An nginx on 127.0.0.1 running the given `server` block in a prefix of its own, stopped when
// destroyed. In the block, "@PORT@" stands for the port it listens on. error() says why it did
// not start; empty when it runs.
class NginxServer {
 public:
  explicit NginxServer(std::string_view serverBlock);
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  const std::string& error() const { return error_; }
  // "http://127.0.0.1:<port>", or of another scheme when the block listens with ssl.
  std::string url(std::string_view scheme = "http") const;
  // Every request answered so far, in order.
  std::vector<NginxAccess> AccessLog() const;

 private:
  TemporaryFolder prefix_;
  int port_ = 0;
  pid_t pid_ = 0;
  std::string error_;
};

}  // namespace testing_support
