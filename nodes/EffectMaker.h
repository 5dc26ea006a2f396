#pragma once
#include <string>

namespace duroz2d {
class Action;
class Animate;
class Node;
namespace brinmar {

namespace EasyJson {
struct JsonObject;
}

// Effects from small JSON descriptions. An action description is a JSON
// array of a name and its arguments (["moveBy", 1, 10, 0]), nested for
// eases, repeats, sequences and spawns; it becomes an engine action tree.
// A game-effect file is an object of named groups, each an array of items
// (images, frame animations, particle nodes) with placement, look and an
// optional action; a group is put under a node in one call. Descriptions
// and files can be registered once and used by number; registrations live
// for the process, beyond the singleton. Main thread only.
class EffectMaker {
public:
    static EffectMaker* getInstance();
    // Deletes the singleton; a script's proxy of it reads as null after.
    static void destroyInstance();

    // The new id (from 1) of the parsed description.
    int registerAction(const std::string& text);
    // Runs the action of the description on the node, when it builds one.
    void runAction(Node* node, const std::string& text);
    // Nothing for an id that was never given out.
    void runActionById(Node* node, int id);
    // The id of the file's effect (the same for the same path); 0, with
    // nothing registered, when the file is not there or holds no object.
    int registerGameEffect(const std::string& path);
    // Puts the group's items under the parent at (x, y), z added to their
    // own; nothing for an unknown id or group.
    void addGameEffect(Node* parent, int effectId, const std::string& group, float x, float y, int z);

    // Forgets every registered description and effect (a tool that reads
    // many files in one process); the ids given later go on counting.
    static void forgetRegistrations();

    // The autoreleased action of a description; null for an unknown name
    // anywhere in it, or a sequence or spawn of no actions.
    static Action* buildAction(const EasyJson::JsonObject* description);
    // An animation of the frames "<prefix><n>.png" of the sprite frame
    // cache, over the duration; frames is a count N (0 to N - 1) or an array
    // of numbers. Frames that are not cached are left out.
    static Animate* buildAnimate(float duration, const std::string& prefix, const EasyJson::JsonObject* frames);

private:
    EffectMaker() = default;
};

}  // namespace brinmar
}  // namespace duroz2d
