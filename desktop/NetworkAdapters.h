#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace desktop {

using HardwareAddress = std::array<std::uint8_t, 6>;

class NetworkAdapters {
public:
    virtual ~NetworkAdapters() = default;

    // The six-byte hardware address of the first network interface that is
    // not a loopback and has one; none when no interface does.
    virtual std::optional<HardwareAddress> firstHardwareAddress() const = 0;
};

}  // namespace desktop
