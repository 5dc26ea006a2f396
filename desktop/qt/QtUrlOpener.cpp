#include "desktop/qt/QtUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace desktop {
namespace qt {

bool QtUrlOpener::open(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    return parsed.isValid() && !parsed.scheme().isEmpty() && QDesktopServices::openUrl(parsed);
}

}  // namespace qt
}  // namespace desktop
