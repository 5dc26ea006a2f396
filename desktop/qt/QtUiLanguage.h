#pragma once
#include <QLocale>

#include "desktop/UiLanguage.h"

namespace desktop {
namespace qt {

class QtUiLanguage : public UiLanguage {
public:
    explicit QtUiLanguage(QLocale locale = QLocale::system());

    std::vector<std::string> preferredLanguages() const override;

private:
    QLocale _locale;
};

}  // namespace qt
}  // namespace desktop
