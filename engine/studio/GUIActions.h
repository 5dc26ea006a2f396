#pragma once
#include <rapidjson/document.h>

namespace duroz2d {
class Node;
}

namespace durozstudio {

class StudioReader;

// A GUI file's "actions": each a named ActionObject whose nodes move the
// widgets of the tree below `root` that carry their action tags, given to
// the ActionManagerEx under the file's name. False after the reader's
// logged line, adding none of them.
bool readGUIActions(StudioReader& reader, const rapidjson::Value& document, duroz2d::Node* root);

}  // namespace durozstudio
