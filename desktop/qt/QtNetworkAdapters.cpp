#include "desktop/qt/QtNetworkAdapters.h"

#include <QNetworkInterface>
#include <QStringList>

namespace desktop {
namespace qt {

std::optional<HardwareAddress> parseHardwareAddress(const QString& text) {
    const QStringList parts = text.split(':');
    if (parts.size() != 6) {
        return std::nullopt;
    }
    HardwareAddress address{};
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const uint value = parts.at(i).toUInt(&ok, 16);
        if (!ok || parts.at(i).size() != 2) {
            return std::nullopt;
        }
        address[i] = static_cast<std::uint8_t>(value);
        any = any || value != 0;
    }
    return any ? std::optional<HardwareAddress>(address) : std::nullopt;
}

std::optional<HardwareAddress> QtNetworkAdapters::firstHardwareAddress() const {
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        if (adapter.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        if (auto address = parseHardwareAddress(adapter.hardwareAddress())) {
            return address;
        }
    }
    return std::nullopt;
}

}  // namespace qt
}  // namespace desktop
