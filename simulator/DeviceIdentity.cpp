#include "simulator/DeviceIdentity.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "desktop/Desktop.h"
#include "desktop/NetworkAdapters.h"
#include "desktop/UiLanguage.h"

bool readMacAddress(const desktop::NetworkAdapters* adapters, std::string& address) {
    if (!adapters) {
        return false;
    }
    const std::optional<desktop::HardwareAddress> found = adapters->firstHardwareAddress();
    if (!found) {
        return false;
    }
    const desktop::HardwareAddress& bytes = *found;
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5]);
    address = text;
    return true;
}

DeviceIdentity* DeviceIdentity::getInstance() {
    static DeviceIdentity* instance = [] {
        desktop::Desktop* desktop = desktop::Desktop::getInstance();
        return new DeviceIdentity(desktop ? &desktop->uiLanguage() : nullptr,
                                  desktop ? &desktop->networkAdapters() : nullptr);
    }();
    return instance;
}

DeviceIdentity::DeviceIdentity(const desktop::UiLanguage* uiLanguage, const desktop::NetworkAdapters* adapters)
    : _uiLanguage(uiLanguage), _adapters(adapters) {
    readUILanguage();
    ensureUserId();
}

void DeviceIdentity::readUILanguage() {
    if (!_uiLanguage) {
        return;
    }
    const std::vector<std::string> languages = _uiLanguage->preferredLanguages();
    if (!languages.empty() && !languages.front().empty()) {
        _language = languages.front();
    }
}

std::string DeviceIdentity::ensureUserId() {
    if (_userId.empty() && !readMacAddress(_adapters, _userId)) {
        _userId = kFallbackUserId;
    }
    return _userId;
}
