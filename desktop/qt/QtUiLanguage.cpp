#include "desktop/qt/QtUiLanguage.h"

#include <QStringList>

namespace desktop {
namespace qt {

QtUiLanguage::QtUiLanguage(QLocale locale) : _locale(std::move(locale)) {}

std::vector<std::string> QtUiLanguage::preferredLanguages() const {
    std::vector<std::string> languages;
    for (const QString& name : _locale.uiLanguages()) {
        // The C locale names no language, only the absence of one.
        if (name != QLatin1String("C")) {
            languages.push_back(name.toStdString());
        }
    }
    return languages;
}

}  // namespace qt
}  // namespace desktop
