/*
 * Checks ReachabilityOf against hand-built interface lists, so the outcome does not depend on the
 * network of the machine running the test. A table describes interfaces by flags and address
 * family, and InterfaceList turns each row into a linked ifaddrs chain. The rows show that an
 * interface must be up, running, not loopback and have an IPv4 or IPv6 address, and that one such
 * entry suffices even after a loopback entry.
 */
#include "platform/device/network_reachability.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>
#include <vector>

namespace platform {
namespace {

struct InterfaceDescription {
  unsigned flags;
  std::optional<sa_family_t> family;  // none: the entry has no address
};

// Builds the linked list getifaddrs would return for the described interfaces.
class InterfaceList {
 public:
  // Both vectors get their full size before any pointer is taken, because the entries point into
  // them; growing either one later could leave ifa_addr or ifa_next dangling.
  explicit InterfaceList(const std::vector<InterfaceDescription>& interfaces)
      : entries_(interfaces.size()), addresses_(interfaces.size()) {
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
      addresses_[i].ss_family = interfaces[i].family.value_or(AF_UNSPEC);
      entries_[i].ifa_flags = interfaces[i].flags;
      entries_[i].ifa_addr =
          interfaces[i].family ? reinterpret_cast<sockaddr*>(&addresses_[i]) : nullptr;
      // The last entry gets a null link, which ends the list.
      entries_[i].ifa_next = i + 1 < interfaces.size() ? &entries_[i + 1] : nullptr;
    }
  }
  // A copy's entries would still point into the vectors of the original.
  InterfaceList(const InterfaceList&) = delete;
  InterfaceList& operator=(const InterfaceList&) = delete;

  const ifaddrs* Head() const { return entries_.empty() ? nullptr : entries_.data(); }

 private:
  std::vector<ifaddrs> entries_;
  std::vector<sockaddr_storage> addresses_;
};

constexpr unsigned kUpRunning = IFF_UP | IFF_RUNNING;

TEST(NetworkReachability, OnlyARunningNonLoopbackInterfaceWithAnIpAddressCounts) {
  struct Case {
    const char* what;
    std::vector<InterfaceDescription> interfaces;
    NetworkReachability expected;
  };
  const Case cases[] = {
      {"no interfaces", {}, NetworkReachability::NotReachable},
      {"loopback only",
       {{kUpRunning | IFF_LOOPBACK, AF_INET}, {kUpRunning | IFF_LOOPBACK, AF_INET6}},
       NetworkReachability::NotReachable},
      {"link layer address only", {{kUpRunning, AF_PACKET}}, NetworkReachability::NotReachable},
      {"interface down", {{IFF_RUNNING, AF_INET}}, NetworkReachability::NotReachable},
      {"up without carrier", {{IFF_UP, AF_INET}}, NetworkReachability::NotReachable},
      {"no address", {{kUpRunning, std::nullopt}}, NetworkReachability::NotReachable},
      {"IPv4 after loopback",
       {{kUpRunning | IFF_LOOPBACK, AF_INET}, {kUpRunning, AF_INET}},
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"IPv6 only", {{kUpRunning, AF_INET6}}, NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) {
    InterfaceList list(c.interfaces);
    // Comparing the texts makes a failure print readable names.
    EXPECT_EQ(ToString(ReachabilityOf(list.Head())), ToString(c.expected)) << c.what;
  }
}

}  // namespace
}  // namespace platform
