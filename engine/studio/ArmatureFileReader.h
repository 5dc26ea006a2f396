#pragma once
#include <string>

#include "engine/base/Map.h"
#include "engine/studio/ArmatureDatas.h"

namespace durozstudio {

// What one armature file holds.
struct ArmatureFile {
    duroz2d::Map<std::string, ArmatureData*> armatures;
    duroz2d::Map<std::string, AnimationData*> animations;
    duroz2d::Map<std::string, TextureData*> textures;
};

// Reads the JSON form of armature files:
//   {"armatures": [{"name", "bones": [{"name", "parent", "x", "y", "z",
//       "rotation", "scaleX", "scaleY", "displays": [{"type", "name"}]}]}],
//    "animations": [{"name", "movements": [{"name", "duration", "durationTo",
//       "loop", "bones": [{"name", "frames": [{"index", "x", "y", "rotation",
//       "scaleX", "scaleY", "displayIndex", "tween", "event"}]}]}]}],
//    "textures": [{"name", "width", "height", "pivotX", "pivotY",
//       "contours": [[{"x", "y"}]]}]}
// (README.md, "Editor runtime files"), read through the editor files'
// StudioReader. A missing key keeps its default; a parent bone is named
// before its children. A value of the wrong kind, an unknown display type,
// a parent not named yet, nesting deeper than 64, a text over 16 MiB or over
// 2^20 entries (armatures, bones, frames, vertices and the rest): false,
// and one line naming the file and the key. Display image names are
// relative to the file (fileDirectory).
class ArmatureFileReader {
public:
    // The bounds of every editor file (StudioReader's).
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr size_t kMaxEntries = 1u << 20;
    static constexpr int kMaxDepth = 64;

    // text is the file's content; path names it in the lines and gives the folder.
    static bool read(const std::string& path, const std::string& text, ArmatureFile* out);
    // Whether the path names a file of this form (".json").
    static bool isReadable(const std::string& path);
};

}  // namespace durozstudio
