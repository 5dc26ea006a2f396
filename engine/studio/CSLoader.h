#pragma once
#include <string>

namespace duroz2d {

class Node;

// The studio editor's scene loader, as far as the simulator's project start
// needs it: a node tree from a ".csd" scene source (XML). Binary ".csb"
// scenes are not read yet: createNode answers null for them, with a line.
class CSLoader {
public:
    static CSLoader* getInstance();

    // The scene of a ".csb" file; null, logged, for a missing or unreadable
    // file and for every ".csb" until binary scenes are read.
    static Node* createNode(const std::string& filename);
    // The scene of a ".csd" source: its object tree as nodes with their
    // names, tags, positions, scales, rotations, sizes and visibility; null,
    // logged, for a missing file or one that is no scene source.
    Node* createNodeWithFlatBuffersForSimulator(const std::string& filename);
};

}  // namespace duroz2d
