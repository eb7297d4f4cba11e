#pragma once

#include <filesystem>
#include <string>

#include "support/temporary_folder.h"

namespace testing_support {

// A certificate authority made for one test (openssl), with a server certificate it signed for
// 127.0.0.1 and localhost. error() says why it could not be made; empty otherwise.
class TestAuthority {
 public:
  TestAuthority();

  const std::string& error() const { return error_; }
  // The authority's certificate (PEM), what a client is told to trust.
  std::filesystem::path certificate() const { return folder_ / "ca.pem"; }
  std::filesystem::path serverCertificate() const { return folder_ / "server.pem"; }
  std::filesystem::path serverKey() const { return folder_ / "server.key"; }

 private:
  TemporaryFolder folder_;
  std::string error_;
};

}  // namespace testing_support
