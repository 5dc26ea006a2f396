#include "tests/support/ArmatureFixtures.h"

namespace duroz2d {
namespace test {

std::string heroArmatureJson() {
    return R"({
  "armatures": [{"name": "hero", "bones": [
    {"name": "body", "x": 100, "y": 50},
    {"name": "arm", "parent": "body", "x": 10, "y": 0, "z": 1, "displays": [{"type": 0, "name": "arm.png"}]},
    {"name": "hat", "parent": "arm", "x": 0, "y": 20, "z": 5}
  ]}],
  "animations": [{"name": "hero", "movements": [
    {"name": "walk", "duration": 10, "loop": true, "bones": [
      {"name": "body", "frames": [{"index": 0, "x": 0}, {"index": 10, "x": 20}]},
      {"name": "arm", "frames": [{"index": 0, "rotation": 0},
                                 {"index": 5, "rotation": 90, "tween": false, "event": "hit"},
                                 {"index": 8, "rotation": 60}]}
    ]},
    {"name": "jump", "duration": 4, "loop": false, "bones": [
      {"name": "body", "frames": [{"index": 0, "y": 0}, {"index": 4, "y": 8}]}
    ]},
    {"name": "wave", "duration": 6, "durationTo": 3, "loop": false, "bones": [
      {"name": "arm", "frames": [{"index": 0, "scaleX": 1}, {"index": 6, "scaleX": 2}]}
    ]}
  ]}],
  "textures": [{"name": "arm", "width": 8, "height": 4, "pivotX": 0.25, "pivotY": 0.5,
                "contours": [[{"x": 0, "y": 0}, {"x": 8, "y": 0}, {"x": 8, "y": 4}]]}]
})";
}

}  // namespace test
}  // namespace duroz2d
