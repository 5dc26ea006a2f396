#pragma once
#include "desktop/TextEntry.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace desktop {
namespace qt {

// A QLineEdit and a QPlainTextEdit, native child widgets of the main window
// raised over the GL container (a native window of its own, which would
// cover plain widgets), hidden until shown.
class QtTextEntry : public TextEntry {
public:
    // The controls live as children of the window; the area is the GL
    // container their rectangles are relative to.
    QtTextEntry(QWidget* window, QWidget* area);

    void show(TextEntryKind kind, int x, int y, int width, int height) override;
    bool setFont(const std::string& face, int pixelHeight) override;
    void clearFont() override;
    int dotsPerInchY() const override;
    TextEntryState state(TextEntryKind kind) const override;

    QLineEdit* singleLine() const { return _single; }
    QPlainTextEdit* multiLine() const { return _multi; }

private:
    QWidget* control(TextEntryKind kind) const;

    QWidget* _window;
    QWidget* _area;
    QLineEdit* _single;
    QPlainTextEdit* _multi;
    std::string _face;
    int _pixelHeight = 0;
};

}  // namespace qt
}  // namespace desktop
