#pragma once
#include <cstdint>
#include <string>

#include "engine/base/EventCustom.h"

// A menu click or a dropped file on its way from the window to the
// simulator's listeners, which act on it on the engine's main thread.
class AppEvent : public duroz2d::EventCustom {
public:
    static constexpr const char* kMenuEventName = "APP.EVENT";
    static constexpr const char* kDropEventName = "APP.EVENT.DROP";
    static constexpr int32_t kMenuKind = 1;
    static constexpr int32_t kDropKind = 2;

    AppEvent(const std::string& eventName, int32_t kind);
    ~AppEvent() override;

    void setPayload(const std::string& payload) { _payload = payload; }
    std::string getPayload() const { return _payload; }
    void setKind(int32_t kind) { _kind = kind; }
    int32_t getKind() const { return _kind; }

private:
    std::string _name;
    std::string _payload;
    int32_t _kind;
};
DUROZ_REF_AT_OFFSET_ZERO(AppEvent);

// The data of a click: {"data":"<menu id>","name":"menuClicked"}, compact,
// the id escaped as JSON text.
std::string buildMenuClickPayload(const std::string& menuId);
