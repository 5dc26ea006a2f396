#include "engine/2d/Menu.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/Touch.h"

namespace duroz2d {

namespace {

constexpr float kDefaultPadding = 5.0f;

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

}  // namespace

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    return initAndAutorelease(new Menu(), [&items](Menu* menu) { return menu->initWithArray(items); });
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    Size winSize = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(winSize.width / 2, winSize.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        addChild(item, z++);
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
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
    Vec2 location = touch->getLocation();
    const Vector<Node*>& children = getChildren();
    // The item drawn on top is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_state != State::WAITING || !isVisible() || !_enabled || !isRunning()) {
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
    // Held across the activation, whose handler may remove the item.
    Ref* self = this;
    self->retain();
    if (MenuItem* item = _selectedItem) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
    _selectedItem = nullptr;
    _state = State::WAITING;
    self->release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_selectedItem) {
        _selectedItem->unselected();
    }
    _selectedItem = nullptr;
    _state = State::WAITING;
}

}  // namespace duroz2d
