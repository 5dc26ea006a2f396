#include "nodes/VekTextFieldTTF.h"

namespace duroz2d {
namespace brinmar {

VekTextFieldTTF* VekTextFieldTTF::create(const std::string& placeholder, const Size& dimensions,
                                         TextHAlignment alignment, const std::string& fontName, float fontSize) {
    auto* field = new VekTextFieldTTF();
    if (!field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

void VekTextFieldTTF::setColor(const Color3B& color) { Node::setColor(color); }

}  // namespace brinmar
}  // namespace duroz2d
