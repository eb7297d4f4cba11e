/*
 * Creates a throwaway certificate authority and a server certificate signed by it, by running
 * openssl in a temporary folder.
 */
#include "support/test_authority.h"

#include <fstream>
#include <vector>

#include "support/run_program.h"

namespace testing_support {

TestAuthority::TestAuthority() {
  const auto in = [this](const char* name) { return (folder_ / name).string(); };
  // The temporary stream closes at the end of this statement, so the extension file is complete
  // before openssl reads it.
  std::ofstream(folder_ / "server.ext")
      << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
      << "extendedKeyUsage=serverAuth\n";
  // Order matters: the last step signs the second step's request with the first step's key. -nodes
  // leaves the keys unencrypted, so no passphrase is asked for.
  const std::vector<std::vector<std::string>> steps = {
      {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
       "-nodes", "-keyout", in("ca.key"), "-out", in("ca.pem"), "-days", "2", "-subj",
       "/CN=Test authority"},
      {"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-keyout", in("server.key"), "-out", in("server.csr"), "-subj", "/CN=127.0.0.1"},
      {"openssl", "x509", "-req", "-in", in("server.csr"), "-CA", in("ca.pem"), "-CAkey",
       in("ca.key"), "-CAcreateserial", "-out", in("server.pem"), "-days", "2", "-extfile",
       in("server.ext")},
  };
  for (const auto& step : steps) {
    if (!RunProgram(step)) {
      error_ = "openssl " + step[1] + " failed (scripts/setup installs openssl)";
      return;
    }
  }
}

}  // namespace testing_support
