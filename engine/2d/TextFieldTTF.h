#pragma once
#include <string>

#include "engine/2d/Label.h"
#include "engine/platform/IMEDispatcher.h"

namespace duroz2d {

// A label that takes typing once attached to the input method: it shows
// its placeholder while nothing is typed; Backspace deletes the last
// character (a whole UTF-8 sequence).
class TextFieldTTF : public Label, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    TextFieldTTF() = default;
    ~TextFieldTTF() override = default;

    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

    // The typed text, not the placeholder.
    const std::string& getString() const override { return _inputText; }
    void setString(const std::string& text) override;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setTextColor(const Color4B& color) override { _textColor = color; }
    const Color4B& getTextColor() const override { return _textColor; }

    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

private:
    void refreshShown();

    std::string _inputText;
    std::string _placeHolder;
    Color4B _textColor = Color4B::WHITE;
};
DUROZ_REF_AT_OFFSET_ZERO(TextFieldTTF);

}  // namespace duroz2d
