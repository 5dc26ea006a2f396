#include "engine/2d/Menu.h"

#include <algorithm>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/Touch.h"

namespace duroz2d {

namespace {

// The counts a script gives, as whole numbers of at least zero.
std::vector<int> countsOf(const ValueVector& values) {
    std::vector<int> counts;
    for (const Value& value : values) {
        counts.push_back(std::max(0, value.asInt()));
    }
    return counts;
}

Size scaledSize(const Node* item) {
    const Size& size = item->getContentSize();
    return Size(size.width * item->getScaleX(), size.height * item->getScaleY());
}

// The largest of the items' scaled heights (or widths).
float largest(const std::vector<MenuItem*>& group, float Size::*dimension) {
    float most = 0;
    for (MenuItem* item : group) {
        most = std::max(most, scaledSize(item).*dimension);
    }
    return most;
}

// Splits the items into consecutive groups of the given sizes; items past
// the last group are left where they are.
std::vector<std::vector<MenuItem*>> groupsOf(const Vector<MenuItem*>& items, const std::vector<int>& counts) {
    std::vector<std::vector<MenuItem*>> groups;
    ssize_t next = 0;
    for (int count : counts) {
        std::vector<MenuItem*> group;
        for (int i = 0; i < count && next < items.size(); ++i) {
            group.push_back(items.at(next++));
        }
        groups.push_back(group);
    }
    return groups;
}

// Lines the children up one after another along one axis, each centred on
// its share of the line and the whole line centred on the menu's origin.
// `along` is the axis the line runs in; the other coordinate becomes 0.
void lineUp(const Vector<Node*>& children, float padding, float Size::*along, bool downwards) {
    float length = children.empty() ? 0.0f : -padding;
    for (Node* child : children) {
        length += scaledSize(child).*along + padding;
    }
    float edge = downwards ? length / 2 : -length / 2;
    for (Node* child : children) {
        const float extent = scaledSize(child).*along;
        const float centre = downwards ? edge - extent / 2 : edge + extent / 2;
        if (downwards) {
            child->setPosition(0, centre);
            edge -= extent + padding;
        } else {
            child->setPosition(centre, 0);
            edge += extent + padding;
        }
    }
}

}  // namespace

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::createWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) {
        items.pushBack(item);
    }
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    return initAndAutorelease(new Menu(), [&items](Menu* menu) { return menu->initWithArray(items); });
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    _enabled = true;
    Size winSize = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(winSize.width / 2, winSize.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    int z = 0;
    for (MenuItem* item : items) {
        if (item && !item->getParent()) {
            addChild(item, z++);
        }
    }
    letGoOfSelection();
    listenForTouches();
    return true;
}

// A menu initialised again keeps its one listener: two would each claim
// the same touch and activate the item twice.
void Menu::listenForTouches() {
    if (_touchListener) {
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;
}

Vector<MenuItem*> Menu::items() const {
    Vector<MenuItem*> found;
    for (Node* child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) {
            found.pushBack(item);
        }
    }
    return found;
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    lineUp(getChildren(), padding, &Size::height, true);
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    lineUp(getChildren(), padding, &Size::width, false);
}

void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
    auto groups = groupsOf(items(), countsOf(rows));
    float height = -kDefaultPadding;
    for (const auto& row : groups) {
        height += largest(row, &Size::height) + kDefaultPadding;
    }
    Size winSize = Director::getInstance()->getWinSize();
    float top = height / 2;
    for (const auto& row : groups) {
        const float rowHeight = largest(row, &Size::height);
        // Columns share the window's width evenly, about the menu's centre.
        float columnWidth = winSize.width / (1 + row.size());
        for (size_t i = 0; i < row.size(); ++i) {
            row[i]->setPosition(columnWidth * (i + 1) - winSize.width / 2, top - rowHeight / 2);
        }
        top -= rowHeight + kDefaultPadding;
    }
}

void Menu::alignItemsInRowsWithArray(const ValueVector& columns) {
    auto groups = groupsOf(items(), countsOf(columns));
    float width = -kDefaultPadding;
    for (const auto& column : groups) {
        width += largest(column, &Size::width) + kDefaultPadding;
    }
    Size winSize = Director::getInstance()->getWinSize();
    float left = -width / 2;
    for (const auto& column : groups) {
        const float columnWidth = largest(column, &Size::width);
        float rowHeight = winSize.height / (1 + column.size());
        for (size_t i = 0; i < column.size(); ++i) {
            column[i]->setPosition(left + columnWidth / 2, winSize.height / 2 - rowHeight * (i + 1));
        }
        left += columnWidth + kDefaultPadding;
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // Drawn later is drawn on top: by z order, then by order of adding.
    std::vector<Node*> children(getChildren().begin(), getChildren().end());
    std::stable_sort(children.begin(), children.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    const Vec2 location = touch->getLocation();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        const Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_state != State::WAITING || !_visible || !_enabled) {
        return false;
    }
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    _selectedItem = itemForTouch(touch);
    if (!_selectedItem) {
        return false;
    }
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_state != State::TRACKING_TOUCH) {
        return;
    }
    MenuItem* current = itemForTouch(touch);
    if (current == _selectedItem) {
        return;
    }
    if (_selectedItem) {
        _selectedItem->unselected();
    }
    _selectedItem = current;
    if (_selectedItem) {
        _selectedItem->selected();
    }
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) {
        return;
    }
    // Both are held across the activation, whose handler may remove them.
    retain();
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    _state = State::WAITING;
    if (item) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) { letGoOfSelection(); }

void Menu::letGoOfSelection() {
    if (_selectedItem) {
        _selectedItem->unselected();
    }
    _selectedItem = nullptr;
    _state = State::WAITING;
}

// An item that leaves the menu while a finger is on it is tracked no more.
void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == _selectedItem) {
        letGoOfSelection();
    }
    Layer::removeChild(child, cleanup);
}

// A menu that leaves the scene mid-touch hears no end of that touch.
void Menu::onExit() {
    letGoOfSelection();
    Layer::onExit();
}

}  // namespace duroz2d
