#pragma once
#include <string>

namespace duroz2d {
namespace brinmar {

// The device id and description that Native hands out, each read once: the
// id at its first successful read (a failed read is tried again next
// time), the description at its first request, with whatever id there was
// then. The process keeps one; tests make their own.
class DeviceIdentity {
public:
    // The first network adapter's hardware address as
    // "%02X-%02X-%02X-%02X-%02X-%02X"; "" when none can be read.
    const std::string& deviceId();
    const std::string& deviceInfo();

private:
    std::string _deviceId;
    std::string _deviceInfo;
};

// The device description, one JSON object text around the device id.
std::string deviceInfoText(const std::string& deviceId);

// Whether openURL hands the URL on: only http, https and mailto ones, whose
// opening never runs anything on this machine.
bool isOpenableUrl(const std::string& url);

// The few services of the host device that the game asks for, through the
// desktop (desktop::Desktop); without an installed desktop they do
// nothing. All static; main thread only. Texts are UTF-8 and stay so.
class Native {
public:
    static const char* getDeviceId();
    static const char* getDeviceInfo();

    // Other schemes are refused with a logged line.
    static void openURL(const char* url);
    static void pasteBoardString(const char* text);
    // Opens a mail draft through a "mailto:" URL. Each text is
    // percent-encoded (the address keeps its "@" and ","), so none can end
    // the one before it or add fields of its own.
    static void sendEmail(const char* to, const char* subject, const char* body);

    // This platform has no local notifications: both only print.
    static void postNotification(int value, const char* content);
    static void clearLocalNotification();
};

}  // namespace brinmar
}  // namespace duroz2d
