#include "services/Native.h"

#include <cctype>
#include <cstdio>

#include "engine/base/Log.h"
#include "desktop/Desktop.h"
#include "services/UrlEncoding.h"

namespace duroz2d {
namespace brinmar {

namespace {

std::string textOf(const char* text) { return text ? text : ""; }

std::string readDeviceId() {
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    if (!desktop) {
        return "";
    }
    const auto address = desktop->networkAdapters().firstHardwareAddress();
    if (!address) {
        return "";
    }
    char text[18];
    std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", (*address)[0], (*address)[1], (*address)[2],
                  (*address)[3], (*address)[4], (*address)[5]);
    return text;
}

std::string member(const char* key, const std::string& value, bool quoted) {
    const std::string shown = quoted ? "\"" + value + "\"" : value;
    return "\"" + std::string(key) + "\": " + shown;
}

DeviceIdentity& processIdentity() {
    static auto* identity = new DeviceIdentity();
    return *identity;
}

bool hasScheme(const std::string& url, const std::string& scheme) {
    const size_t colon = url.find(':');
    if (colon != scheme.size()) {
        return false;
    }
    for (size_t i = 0; i < colon; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
            return false;
        }
    }
    return true;
}

void openWithDesktop(const std::string& url) {
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    if (!desktop) {
        log("Native: no desktop to open %s", url.c_str());
        return;
    }
    desktop->urlOpener().open(url);
}

}  // namespace

const std::string& DeviceIdentity::deviceId() {
    if (_deviceId.empty()) {
        _deviceId = readDeviceId();
    }
    return _deviceId;
}

const std::string& DeviceIdentity::deviceInfo() {
    if (_deviceInfo.empty()) {
        _deviceInfo = deviceInfoText(deviceId());
    }
    return _deviceInfo;
}

std::string deviceInfoText(const std::string& deviceId) {
    char version[16];
    std::snprintf(version, sizeof(version), "%.2f", 10.1);
    // The values are fixed words and a hexadecimal id: nothing to escape.
    return "{" + member("deviceId", deviceId, true) + ", " + member("country", "CN", true) + ", " +
           member("language", "ZH_CN", true) + ", " + member("platform", "linux", true) + ", " +
           member("model", "Linux", true) + ", " + member("version", version, false) + "}";
}

bool isOpenableUrl(const std::string& url) {
    return hasScheme(url, "http") || hasScheme(url, "https") || hasScheme(url, "mailto");
}

const char* Native::getDeviceId() { return processIdentity().deviceId().c_str(); }

const char* Native::getDeviceInfo() { return processIdentity().deviceInfo().c_str(); }

void Native::openURL(const char* url) {
    const std::string text = textOf(url);
    if (!isOpenableUrl(text)) {
        log("Native::openURL: only http, https and mailto URLs are opened, not %s", text.c_str());
        return;
    }
    openWithDesktop(text);
}

void Native::pasteBoardString(const char* text) {
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    if (desktop) {
        desktop->clipboard().setText(textOf(text));
    }
}

void Native::sendEmail(const char* to, const char* subject, const char* body) {
    openWithDesktop("mailto:" + percentEncode(textOf(to), "@,") + "?subject=" + percentEncode(textOf(subject)) +
                    "&body=" + percentEncode(textOf(body)));
}

void Native::postNotification(int value, const char* content) {
    std::printf("Push in:%d\nContent: %s\n", value, textOf(content).c_str());
    std::fflush(stdout);
}

void Native::clearLocalNotification() {
    std::printf("Clear all");
    std::fflush(stdout);
}

}  // namespace brinmar
}  // namespace duroz2d
