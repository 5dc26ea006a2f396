#pragma once
#include <vector>

#include "engine/renderer/RenderCommand.h"

namespace duroz2d {

// Hands out the render queue ids of group commands. Ids are shared by every
// renderer, which makes the queue of an id when it is first used; the id of
// a destroyed group is handed out again.
class GroupCommandManager {
public:
    static GroupCommandManager* getInstance();

    int getGroupID();
    void releaseGroupID(int groupID);

private:
    std::vector<int> _unusedIDs;
    int _nextID = 1;  // 0 is every renderer's main queue
};

// A command that stands for a queue of its own: the commands added while
// its queue is pushed on the renderer (pushGroup, popGroup) are drawn,
// ordered among themselves, where the group stands in its parent queue.
class GroupCommand : public RenderCommand {
public:
    GroupCommand();
    ~GroupCommand() override;
    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    void init(float globalOrder);
    int getRenderQueueID() const { return _renderQueueID; }

private:
    int _renderQueueID;
};

}  // namespace duroz2d
