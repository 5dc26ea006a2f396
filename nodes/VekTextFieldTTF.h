#pragma once
#include <string>

#include "engine/2d/TextFieldTTF.h"

namespace duroz2d {
namespace brinmar {

// The engine's text field as scripts make it: what was typed, the input
// method opened for it, and a colour that acts as a plain node colour
// (displayed, cascading) rather than the field's text colour.
class VekTextFieldTTF : public TextFieldTTF {
public:
    static VekTextFieldTTF* create(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                                   const std::string& fontName, float fontSize);

    void setColor(const Color3B& color) override;
    const std::string& getString() const override { return TextFieldTTF::getString(); }
    bool attachWithIME() override { return TextFieldTTF::attachWithIME(); }
};
DUROZ_REF_AT_OFFSET_ZERO(VekTextFieldTTF);

}  // namespace brinmar
}  // namespace duroz2d
