/*
 * Judges reachability from the system's list of network interfaces, without sending any traffic,
 * and stops at the first one that qualifies.
 */
#include "framework/context/IInternetReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Services {

bool DeviceInternetReachability::IsInternetReachable() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    for (ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
        // An entry may have no address, so this test must come before sa_family is read below.
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP)) continue;
        int family = entry->ifa_addr->sa_family;
        reachable = (family == AF_INET || family == AF_INET6) && (entry->ifa_flags & IFF_RUNNING);
    }
    // The loop has no early return, so the list is always freed here.
    freeifaddrs(interfaces);
    return reachable;
}

}  // namespace Services
