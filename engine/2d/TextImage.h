#pragma once
#include "engine/base/FontDefinition.h"

namespace duroz2d {

class Image;

// Text laid out as a label lays it out (its font by name or file, falling
// back as a label's system font does; its size, box, alignments and wrap)
// and drawn into an RGBA image of the box, or of the text's own extent on a
// zero side, in the fill colour and alpha, alpha premultiplied. False, with
// a line, for text that is no UTF-8, a size that is none, no font, or text
// that covers no pixel.
bool renderTextImage(const char* text, const FontDefinition& definition, Image& out);

}  // namespace duroz2d
