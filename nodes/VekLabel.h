#pragma once
#include <string>

#include "engine/2d/Label.h"

namespace duroz2d {
namespace brinmar {

class VekFontAtlas;
class VekLabelFont;

// The engine's label driven by one of the game's fonts: its glyphs come
// from the font's cached atlas (class faces and all), drawn at the size the
// font's styles choose and scaled to the size asked for; a shrink to the
// box lowers that scale rather than making another atlas. System-font
// labels lay out the same way with the engine's system-font glyphs. Single
// letters are not reachable as sprites.
class VekLabel : public Label {
public:
    explicit VekLabel(TextHAlignment hAlignment = TextHAlignment::LEFT,
                      TextVAlignment vAlignment = TextVAlignment::TOP);
    ~VekLabel() override;
    static VekLabel* createWithFont(const std::string& text, VekLabelFont* font, float size,
                                    const Size& dimensions = Size::ZERO,
                                    TextHAlignment hAlignment = TextHAlignment::LEFT,
                                    TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithFont(VekLabelFont* font, float size);

    bool setTTFConfig(const TTFConfig& config) override;
    void updateContent() override;
    Sprite* getLetter(int) override { return nullptr; }

    void setDimensions(float width, float height) override;
    void setLineHeight(float height) override;
    void setLineOffset(float offset) { _lineOffset = offset; }
    void setOutlineColor(const Color4B& color);
    using Label::setOverflow;
    void setOverflow(int mode);
    void setShadowColor(const Color4B& color);

    VekLabelFont* getVekFont() const { return _font; }
    float getFontSize() const { return _fontSize; }
    // The size after the last shrink, and the size the atlas is drawn at.
    float getCurrentSize() const { return _currentSize; }
    float getConfiguredSize() const { return _configuredSize; }
    VekFontAtlas* getVekFontAtlas() const { return _atlas; }

protected:
    bool reloadTTFConfig(const TTFConfig& config) override;

private:
    void applyTTFConfig(const TTFConfig& config);
    void updateFontAtlas();
    void dropFontAtlas();

    VekLabelFont* _font = nullptr;
    float _fontSize = 0;
    float _currentSize = 0;
    VekFontAtlas* _atlas = nullptr;
    float _lineOffset = 0;
    float _lineHeight = 0;
    float _configuredSize = 0;
    [[maybe_unused]] TextHAlignment _initialH;
    [[maybe_unused]] TextVAlignment _initialV;
    bool _inLayout = false;
};
DUROZ_REF_AT_OFFSET_ZERO(VekLabel);

}  // namespace brinmar
}  // namespace duroz2d
