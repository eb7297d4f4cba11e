#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A TCP relay on 127.0.0.1 in front of a server on another loopback port that holds everything
// the server sends for `delay` before passing it on, as a distant server's answers come late.
// Whatever the protocol (TLS, HTTP/2), each answer arrives `delay` later and bytes keep their
// order; what clients send goes straight through. Stops when destroyed.
class DelayLine {
 public:
  DelayLine(int serverPort, std::chrono::milliseconds delay);
  ~DelayLine();
  DelayLine(const DelayLine&) = delete;
  DelayLine& operator=(const DelayLine&) = delete;

  int port() const { return port_; }
  // "<scheme>://127.0.0.1:<port>"
  std::string url(const std::string& scheme) const;

 private:
  struct Connection;
  void Accept();
  void Relay(int client);

  const int serverPort_;
  const std::chrono::milliseconds delay_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;  // guards connections_
  std::vector<std::unique_ptr<Connection>> connections_;
  std::thread acceptor_;
};

}  // namespace testing_support
