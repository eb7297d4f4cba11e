/*
 * Runs a real nginx child process on a loopback port for a test. The constructor writes a
 * configuration into a temporary prefix, spawns nginx from PATH and polls the port until a
 * connection succeeds, nginx exits or ten seconds pass. pid_ carries the state between the
 * constructor and the destructor: nonzero means there is a child to stop and reap. The access log
 * format set in the configuration and the parser in AccessLog must stay in step.
 */
#include "support/nginx_server.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

// A port nobody listens on right now.
int FreePort() {
  // Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back. The
  // result is 0 when either call fails.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(socket);
  return port;
}

bool Accepts(int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected =
      ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(socket);
  return connected;
}

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  // The search resumes after the inserted text, so a replacement that contains `what` is not
  // replaced again.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

NginxServer::NginxServer(std::string_view serverBlock) : port_(FreePort()) {
  const std::string prefix = prefix_.path().string();
  {
    // The inner scope closes the stream, which flushes the file before nginx reads it.
    std::ofstream conf(prefix_ / "nginx.conf");
    // Without daemon and master mode, the spawned process itself serves, so pid_ is the process
    // that waitpid watches and SIGTERM stops.
    conf << "daemon off;\nmaster_process off;\npid " << prefix << "/nginx.pid;\n"
         << "error_log " << prefix << "/error.log;\nevents {}\nhttp {\n"
         << "  log_format served '$request_method $request_uri $status $bytes_sent "
            "$server_protocol';\n"
         << "  access_log " << prefix << "/access.log served;\n";
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
      conf << "  " << temp << "_temp_path " << prefix << "/temp-" << temp << ";\n";
    conf << Replaced(std::string(serverBlock), "@PORT@", std::to_string(port_)) << "\n}\n";
  }
  const std::string conf = (prefix_ / "nginx.conf").string();
  std::vector<std::string> args = {"nginx", "-p", prefix, "-c", conf, "-e", prefix + "/error.log"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay alive and unchanged until the spawn
  // call returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (::posix_spawnp(&pid_, "nginx", nullptr, nullptr, argv.data(), environ) != 0) {
    // Zero makes the destructor skip kill and waitpid.
    pid_ = 0;
    error_ = "nginx cannot be started (scripts/setup installs it)";
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Accepts(port_)) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while nginx runs and its pid once it has exited. The exit is
    // reaped here, so pid_ is cleared to keep the destructor from signalling a number the system
    // may reuse.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      std::ifstream log(prefix_ / "error.log");
      error_ = "nginx stopped: " + std::string(std::istreambuf_iterator<char>(log), {});
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // pid_ stays set, since the process still runs and the destructor has to stop it.
      error_ = "nginx did not listen within 10 s";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

NginxServer::~NginxServer() {
  if (pid_ == 0) return;
  ::kill(pid_, SIGTERM);
  // Waiting here reaps the child and ensures nginx has exited before the prefix_ member removes
  // its folder.
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

std::string NginxServer::url(std::string_view scheme) const {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<NginxAccess> NginxServer::AccessLog() const {
  std::vector<NginxAccess> entries;
  std::ifstream log(prefix_ / "access.log");
  NginxAccess entry;
  // Reads five fields split by whitespace, in the order of the `served` format. Reading stops at
  // the end or at the first field that does not parse; a log that cannot be opened gives an empty
  // list.
  while (log >> entry.method >> entry.path >> entry.status >> entry.bytesSent >> entry.protocol)
    entries.push_back(entry);
  return entries;
}

}  // namespace testing_support
