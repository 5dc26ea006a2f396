#pragma once
#include <QString>

#include "desktop/NetworkAdapters.h"

namespace desktop {
namespace qt {

// "00:1A:2B:3C:4D:5E" as six bytes; none for any other form and for an
// address of all zeros (interfaces without hardware report that).
std::optional<HardwareAddress> parseHardwareAddress(const QString& text);

class QtNetworkAdapters : public NetworkAdapters {
public:
    std::optional<HardwareAddress> firstHardwareAddress() const override;
};

}  // namespace qt
}  // namespace desktop
