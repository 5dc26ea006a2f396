#pragma once
#include <functional>
#include <string>

#include "engine/2d/Node.h"

namespace durozstudio::timeline {
class ActionTimeline;
}

namespace duroz2d {

namespace ui {
class Widget;
}

// Loads the editor's scene files (README.md, "Editor runtime files"): a node
// tree and, beside it, the timeline that animates it. The editor's binary
// export (.csb) is not read: it gives no node and a line.
class CSLoader {
public:
    using NodeLoadCallback = std::function<void(Ref*)>;

    static CSLoader* getInstance();
    static void destroyInstance();

    CSLoader() = default;

    void init();

    // The file's node tree; `callback` receives each node as it is made,
    // a parent before its children, in file order.
    static Node* createNode(const std::string& filename);
    static Node* createNode(const std::string& filename, const NodeLoadCallback& callback);
    // As createNode, the root sized to the visible size.
    static Node* createNodeWithVisibleSize(const std::string& filename);
    static Node* createNodeWithVisibleSize(const std::string& filename, const NodeLoadCallback& callback);
    // The file's timeline (a fresh copy from the timeline cache).
    static durozstudio::timeline::ActionTimeline* createTimeline(const std::string& filename);

    Node* createNodeFromJson(const std::string& filename);
    Node* createNodeWithFlatBuffersFile(const std::string& filename);
    Node* createNodeWithFlatBuffersForSimulator(const std::string& filename);
    Node* loadNodeWithFile(const std::string& fileName);
    Node* loadNodeWithContent(const std::string& content);

    // Binds the callback of the name that the handler holds to the widget,
    // as its touch ("Touch"), click ("Click") or event ("Event") listener:
    // one the handler locates as a callback holder, or else a function of
    // the name its script side keeps (called with the widget, and the event
    // type for touches and events). False when it holds none, or for
    // another kind (with a line).
    bool bindCallback(const std::string& callbackName, const std::string& callbackType, ui::Widget* sender,
                      Node* handler);

    // The callbacks that the tree's widgets name, each bound to the nearest
    // node above it that holds one of that name; a line names each that
    // none holds.
    void bindWidgetCallbacks(Node* root, const std::string& file);

    void setRecordJsonPath(bool record) { _recordJsonPath = record; }
    bool isRecordJsonPath() const { return _recordJsonPath; }
    void setJsonPath(std::string jsonPath) { _jsonPath = jsonPath; }
    std::string getJsonPath() const { return _jsonPath; }

private:
    Node* load(const std::string& filename, const std::string* content, const NodeLoadCallback& callback);

    bool _recordJsonPath = true;
    std::string _jsonPath;
};

}  // namespace duroz2d
