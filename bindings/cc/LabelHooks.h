#pragma once
#include "engine/2d/Label.h"

namespace duroz2d {

// A letter reaches scripts as the sprite that draws it. No label makes
// letter sprites before the sprite class exists, so the engine has none to
// give and scripts receive nil; asking still goes through the label.
inline Node* labelLetter(Label* label, int letterIndex) {
    (void)label->getLetter(letterIndex);
    return nullptr;
}

}  // namespace duroz2d
