#pragma once
#include <string>

namespace desktop {
class NetworkAdapters;
class UiLanguage;
}  // namespace desktop

// The hardware address of the first network adapter that has one, as
// "%02X-%02X-%02X-%02X-%02X-%02X"; false when there is none (or no adapters
// to ask).
bool readMacAddress(const desktop::NetworkAdapters* adapters, std::string& address);

// The user's interface language and a user id made from the machine's
// network hardware address, both read once, at creation.
class DeviceIdentity {
public:
    static constexpr const char* kDefaultLanguage = "en";
    static constexpr const char* kFallbackUserId = "guid-fixed-1234567890";

    // Created on first use over the installed desktop's services; without a
    // desktop the language is "en" and the user id the fallback.
    static DeviceIdentity* getInstance();

    // The services outlive the identity; null ones give the defaults.
    DeviceIdentity(const desktop::UiLanguage* uiLanguage, const desktop::NetworkAdapters* adapters);

    std::string getLanguage() const { return _language; }
    std::string getUserId() const { return _userId; }

    // The first preferred interface language ("en-US"), or "en" for none.
    void readUILanguage();
    // Made on the first call: the hardware address, else the fallback.
    std::string ensureUserId();

private:
    const desktop::UiLanguage* _uiLanguage;
    const desktop::NetworkAdapters* _adapters;
    std::string _language = kDefaultLanguage;
    std::string _userId;
};
