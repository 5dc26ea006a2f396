#pragma once
#include <functional>
#include <string>
#include <vector>

namespace duroz2d {

class Node;

namespace utils {

// After the next frame is drawn, writes the window's picture as a PNG
// (rows top first) and calls back once on the main thread with whether it
// was written and its full path. A relative name lands under the writable
// path. Without a GL context the callback gets false and that path, after
// the next frame.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);

// The nodes below the node whose names match, by the rules of
// Node::enumerateChildren, in the order it finds them.
std::vector<Node*> findChildren(const Node& node, const std::string& name);

}  // namespace utils
}  // namespace duroz2d
