#pragma once
#include <string>

namespace duroz2d {
namespace test {

// The armature file the studio tests play: armature and animation "hero".
// Bones: "body" at (100, 50), the root; "arm" at (10, 0) below it, showing
// "arm.png" (a sprite display); "hat" at (0, 20) below it with z 5 and no
// display. Movements in this order:
//   "walk" (10 frames, loops): body x 0 at frame 0 tweening to 20 at
//     frame 10; arm rotation 0 at 0 tweening to 90 at 5, which fires "hit"
//     and holds (no tween) to 60 at 8.
//   "jump" (4 frames, no loop): body y 0 to 8, tweened.
//   "wave" (6 frames, no loop, durationTo 3): arm scaleX 1 to 2, tweened.
std::string heroArmatureJson();

}  // namespace test
}  // namespace duroz2d
