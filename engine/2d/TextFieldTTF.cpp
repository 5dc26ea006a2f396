#include "engine/2d/TextFieldTTF.h"

namespace duroz2d {

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    auto* field = new TextFieldTTF();
    if (!field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                                       const std::string& fontName, float fontSize) {
    if (!Label::init()) {
        return false;
    }
    _placeHolder = placeholder;
    setSystemFontName(fontName);
    setSystemFontSize(fontSize);
    setDimensions(dimensions.width, dimensions.height);
    setHorizontalAlignment(alignment);
    refreshShown();
    return true;
}

void TextFieldTTF::refreshShown() { Label::setString(_inputText.empty() ? _placeHolder : _inputText); }

void TextFieldTTF::setString(const std::string& text) {
    _inputText = text;
    refreshShown();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    refreshShown();
}

void TextFieldTTF::insertText(const char* text, size_t length) {
    std::string typed(text, length);
    // A line end ends the typing: the field lets the input method go.
    const size_t end = typed.find('\n');
    if (end != std::string::npos) {
        typed.erase(end);
        _inputText += typed;
        refreshShown();
        detachWithIME();
        return;
    }
    _inputText += typed;
    refreshShown();
}

void TextFieldTTF::deleteBackward() {
    if (_inputText.empty()) {
        return;
    }
    size_t cut = _inputText.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(_inputText[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    _inputText.erase(cut);
    refreshShown();
}

}  // namespace duroz2d
