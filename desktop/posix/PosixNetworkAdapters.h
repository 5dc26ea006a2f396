#pragma once
#include <cstddef>

#include "desktop/NetworkAdapters.h"

namespace desktop {
namespace posix {

// The bytes of a link-layer address as a hardware address: six bytes, not
// all zero (interfaces without hardware report zeros); none otherwise.
std::optional<HardwareAddress> hardwareAddressOf(const unsigned char* bytes, size_t length);

// The interfaces as getifaddrs lists them, in the kernel's order.
class PosixNetworkAdapters : public NetworkAdapters {
public:
    std::optional<HardwareAddress> firstHardwareAddress() const override;
};

}  // namespace posix
}  // namespace desktop
