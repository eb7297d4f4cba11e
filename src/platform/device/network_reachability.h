#pragma once

#include <string_view>

struct ifaddrs;

namespace platform {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

std::string_view ToString(NetworkReachability reachability);

// Judges a list of network interfaces as getifaddrs returns it: an interface that is up and
// running, is not a loopback and has an IPv4 or IPv6 address counts as a local area network.
// Whether the internet lies behind it is not checked.
NetworkReachability ReachabilityOf(const ifaddrs* interfaces);

// ReachabilityOf the host's interfaces; NotReachable (with a log line) when they cannot be read.
NetworkReachability ReadInterfaceReachability();

}  // namespace platform
