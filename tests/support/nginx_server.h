#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "support/temporary_folder.h"

namespace testing_support {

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
  // "http://127.0.0.1:<port>"
  std::string url() const;

 private:
  TemporaryFolder prefix_;
  int port_ = 0;
  pid_t pid_ = 0;
  std::string error_;
};

}  // namespace testing_support
