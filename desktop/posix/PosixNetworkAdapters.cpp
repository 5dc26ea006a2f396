#include "desktop/posix/PosixNetworkAdapters.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <algorithm>

namespace desktop {
namespace posix {

std::optional<HardwareAddress> hardwareAddressOf(const unsigned char* bytes, size_t length) {
    HardwareAddress address{};
    if (!bytes || length != address.size()) {
        return std::nullopt;
    }
    std::copy(bytes, bytes + length, address.begin());
    const bool any = std::any_of(address.begin(), address.end(), [](std::uint8_t byte) { return byte != 0; });
    return any ? std::optional<HardwareAddress>(address) : std::nullopt;
}

std::optional<HardwareAddress> PosixNetworkAdapters::firstHardwareAddress() const {
    ifaddrs* adapters = nullptr;
    if (getifaddrs(&adapters) != 0) {
        return std::nullopt;
    }
    std::optional<HardwareAddress> found;
    for (const ifaddrs* adapter = adapters; adapter && !found; adapter = adapter->ifa_next) {
        if (!adapter->ifa_addr || adapter->ifa_addr->sa_family != AF_PACKET || (adapter->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(adapter->ifa_addr);
        found = hardwareAddressOf(link->sll_addr, link->sll_halen);
    }
    freeifaddrs(adapters);
    return found;
}

}  // namespace posix
}  // namespace desktop
