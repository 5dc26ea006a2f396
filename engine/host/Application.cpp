#include "engine/host/Application.h"

#include <cstring>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "desktop/Desktop.h"

namespace duroz2d {

namespace {

Application* g_application = nullptr;

struct LanguageCode {
    const char* code;
    Application::LanguageType type;
};

const LanguageCode kLanguages[] = {
    {"en", Application::LanguageType::ENGLISH},    {"zh", Application::LanguageType::CHINESE},
    {"fr", Application::LanguageType::FRENCH},     {"it", Application::LanguageType::ITALIAN},
    {"de", Application::LanguageType::GERMAN},     {"es", Application::LanguageType::SPANISH},
    {"nl", Application::LanguageType::DUTCH},      {"ru", Application::LanguageType::RUSSIAN},
    {"ko", Application::LanguageType::KOREAN},     {"ja", Application::LanguageType::JAPANESE},
    {"hu", Application::LanguageType::HUNGARIAN},  {"pt", Application::LanguageType::PORTUGUESE},
    {"ar", Application::LanguageType::ARABIC},     {"nb", Application::LanguageType::NORWEGIAN},
    {"pl", Application::LanguageType::POLISH},     {"tr", Application::LanguageType::TURKISH},
    {"uk", Application::LanguageType::UKRAINIAN},  {"ro", Application::LanguageType::ROMANIAN},
    {"bg", Application::LanguageType::BULGARIAN},
};

}  // namespace

Application* Application::getInstance() { return g_application; }

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

int Application::run() {
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    if (!desktop) {
        log("Application::run: no desktop to run on");
        return 1;
    }
    prepareGLContextAttrs();
    if (!onLaunch()) {
        return 1;
    }
    Director* director = Director::getInstance();
    desktop::EventLoop& loop = desktop->eventLoop();
    return loop.run(director->getAnimationInterval(), [director, &loop] {
        // The frame after the end leaves the scenes; then the loop stops.
        const bool ending = director->isEndRequested();
        director->mainLoop();
        if (ending) {
            loop.quit(0);
        }
    });
}

const char* Application::getCurrentLanguageCode() {
    _languageCode = "en";
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    if (desktop) {
        auto languages = desktop->uiLanguage().preferredLanguages();
        if (!languages.empty() && languages.front().size() >= 2) {
            _languageCode = languages.front().substr(0, 2);
        }
    }
    return _languageCode.c_str();
}

Application::LanguageType Application::getCurrentLanguage() {
    const char* code = getCurrentLanguageCode();
    for (const auto& language : kLanguages) {
        if (std::strcmp(language.code, code) == 0) {
            return language.type;
        }
    }
    return LanguageType::ENGLISH;
}

bool Application::openURL(const std::string& url) {
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    return desktop && desktop->urlOpener().open(url);
}

void Application::setAnimationInterval(float interval) {
    Director::getInstance()->setAnimationInterval(interval);
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    if (desktop) {
        desktop->eventLoop().setInterval(interval);
    }
}

}  // namespace duroz2d
