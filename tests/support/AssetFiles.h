#pragma once
#include <string>

#include "engine/base/Value.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {

// A width x height PNG of one RGBA colour, written below the directory;
// returns its full path.
std::string writeSolidPng(const TempDir& dir, const std::string& name, int width, int height, unsigned char r,
                          unsigned char g, unsigned char b, unsigned char a);

// The dictionary as an XML plist below the directory, through FileUtils'
// own writer; returns its full path.
std::string writePlist(const TempDir& dir, const std::string& name, const ValueMap& dictionary);

// A sprite sheet: the frames, and metadata with the format and, when not
// empty, the texture's file name.
ValueMap spriteSheet(const ValueMap& frames, int format, const std::string& textureFileName = "");

}  // namespace test
}  // namespace duroz2d
