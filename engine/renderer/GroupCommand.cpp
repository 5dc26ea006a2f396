#include "engine/renderer/GroupCommand.h"

namespace duroz2d {

GroupCommandManager* GroupCommandManager::getInstance() {
    static GroupCommandManager manager;
    return &manager;
}

int GroupCommandManager::getGroupID() {
    if (_unusedIDs.empty()) {
        return _nextID++;
    }
    int id = _unusedIDs.back();
    _unusedIDs.pop_back();
    return id;
}

void GroupCommandManager::releaseGroupID(int groupID) { _unusedIDs.push_back(groupID); }

GroupCommand::GroupCommand()
    : RenderCommand(Type::GROUP_COMMAND), _renderQueueID(GroupCommandManager::getInstance()->getGroupID()) {}

GroupCommand::~GroupCommand() { GroupCommandManager::getInstance()->releaseGroupID(_renderQueueID); }

void GroupCommand::init(float globalOrder) { RenderCommand::init(globalOrder, Mat4::IDENTITY, 0); }

}  // namespace duroz2d
