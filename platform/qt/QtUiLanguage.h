#pragma once
#include <QLocale>

#include "platform/UiLanguage.h"

namespace platform {
namespace qt {

class QtUiLanguage : public UiLanguage {
public:
    explicit QtUiLanguage(QLocale locale = QLocale::system());

    std::vector<std::string> preferredLanguages() const override;

private:
    QLocale _locale;
};

}  // namespace qt
}  // namespace platform
