#pragma once
#include <string>

namespace duroz2d {

// The application: one instance, made by the program (its application
// delegate derives from this class), whose run drives the frames.
class Application {
public:
    // Numbered as the engine numbers them; scripts see these numbers.
    enum class Platform {
        OS_WINDOWS,
        OS_LINUX,
        OS_MAC,
        OS_ANDROID,
        OS_IPHONE,
        OS_IPAD,
        OS_BLACKBERRY,
        OS_NACL,
        OS_EMSCRIPTEN,
        OS_TIZEN,
        OS_WINRT,
        OS_WP8,
    };
    enum class LanguageType {
        ENGLISH,
        CHINESE,
        FRENCH,
        ITALIAN,
        GERMAN,
        SPANISH,
        DUTCH,
        RUSSIAN,
        KOREAN,
        JAPANESE,
        HUNGARIAN,
        PORTUGUESE,
        ARABIC,
        NORWEGIAN,
        POLISH,
        TURKISH,
        UKRAINIAN,
        ROMANIAN,
        BULGARIAN,
    };

    // The instance made last and not yet destroyed; null when there is none.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The virtual operations keep the order the application delegate
    // expects of its base.
    // Called once the program can draw: false ends the run before its first frame.
    virtual bool onLaunch() { return true; }
    virtual void onBackground() {}
    virtual void onForeground() {}
    // The director's interval, and the event loop's timer with it.
    virtual void setAnimationInterval(float interval);
    // Asked for before the launch, so that a view made during it gets the
    // context attributes set here.
    virtual void prepareGLContextAttrs() {}
    // From the desktop's preferred languages where one is installed; English otherwise.
    virtual LanguageType getCurrentLanguage();
    // The two-letter code of the preferred language ("en").
    virtual const char* getCurrentLanguageCode();
    virtual Platform getTargetPlatform() { return Platform::OS_LINUX; }
    // A desktop build has no version string of its own.
    virtual std::string getVersion() { return ""; }
    // Through the desktop; false without one.
    virtual bool openURL(const std::string& url);

    // Prepares the GL context attributes and launches, then runs frames at
    // the director's animation interval in the desktop's event loop until
    // the director has ended. 1 when the launch fails or there is no desktop.
    int run();

private:
    std::string _languageCode;
};

}  // namespace duroz2d
