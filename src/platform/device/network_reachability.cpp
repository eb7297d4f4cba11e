/*
 * Reduces the host's interface list to one reachability value: ReadInterfaceReachability fetches
 * the list, ReachabilityOf walks it and CarriesTraffic judges each entry. The first entry that
 * passes decides, always as a local area network, so the carrier data value has a name here but
 * never comes out of the scan.
 */
#include "platform/device/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/log.h"

namespace platform {
namespace {

bool CarriesTraffic(const ifaddrs& entry) {
  const unsigned flags = entry.ifa_flags;
  const bool upAndRunning = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0;
  // An entry may come without an address, so the null test has to precede the read of sa_family.
  const bool hasIpAddress = entry.ifa_addr != nullptr && (entry.ifa_addr->sa_family == AF_INET ||
                                                          entry.ifa_addr->sa_family == AF_INET6);
  return upAndRunning && (flags & IFF_LOOPBACK) == 0 && hasIpAddress;
}

}  // namespace

std::string_view ToString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

NetworkReachability ReachabilityOf(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
    if (CarriesTraffic(*entry)) return NetworkReachability::ReachableViaLocalAreaNetwork;
  return NetworkReachability::NotReachable;
}

NetworkReachability ReadInterfaceReachability() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    Log::Warning(std::string("Could not read the network interfaces: ") + std::strerror(errno));
    return NetworkReachability::NotReachable;
  }
  NetworkReachability reachability = ReachabilityOf(interfaces);
  // The list belongs to this function once getifaddrs succeeds; the result is a plain enum value,
  // so nothing refers to the list afterwards.
  freeifaddrs(interfaces);
  return reachability;
}

}  // namespace platform
