#include "engine/2d/MenuItem.h"

#include "engine/base/ScriptEngineProtocol.h"

namespace duroz2d {

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    item->_callback = callback;
    return initAndAutorelease(item);
}

bool MenuItem::initWithCallback(const Callback& callback) {
    _callback = callback;
    return init();
}

void MenuItem::activate() {
    if (!_enabled) {
        return;
    }
    if (_callback) {
        _callback(this);
    }
    BasicScriptData data(this);
    sendScriptEvent(kMenuClickedEvent, &data);
}

}  // namespace duroz2d

namespace duroz2d {

// ---- MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label) {
    return initAndAutorelease(new MenuItemLabel(),
                              [label](MenuItemLabel* item) { return item->initWithLabel(label, Callback()); });
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!initWithCallback(callback)) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == _label) {
        return;
    }
    if (_label) {
        removeChild(_label, true);
    }
    _label = label;
    if (label) {
        label->setAnchorPoint(Vec2(0, 0));
        setContentSize(label->getContentSize());
        addChild(label);
    }
}

// ---- MenuItemFont

MenuItemFont* MenuItemFont::create(const std::string& text) {
    return initAndAutorelease(new MenuItemFont(),
                              [&text](MenuItemFont* item) { return item->initWithString(text, Callback()); });
}

bool MenuItemFont::initWithString(const std::string& text, const Callback& callback) {
    _text = text;
    return initWithLabel(nullptr, callback);
}

// ---- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
    return initAndAutorelease(new MenuItemSprite(), [=](MenuItemSprite* item) {
        return item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, Callback());
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const Callback& callback) {
    if (!initWithCallback(callback)) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setImage(&_normalImage, normalSprite);
    setImage(&_selectedImage, selectedSprite);
    setImage(&_disabledImage, disabledSprite);
    if (_normalImage) {
        setContentSize(_normalImage->getContentSize());
    }
    showImageOfState();
    return true;
}

void MenuItemSprite::setImage(Node** slot, Node* image) {
    if (*slot) {
        removeChild(*slot, true);
    }
    *slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        addChild(image);
    }
}

void MenuItemSprite::showImageOfState() {
    Node* shown = _normalImage;
    if (!_enabled && _disabledImage) {
        shown = _disabledImage;
    } else if (_enabled && _selected && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normalImage, _selectedImage, _disabledImage}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImageOfState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImageOfState();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImageOfState();
}

// ---- MenuItemImage

MenuItemImage* MenuItemImage::create() { return create("", "", ""); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage) {
    return create(normalImage, selectedImage, "");
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    return initAndAutorelease(new MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithNormalImage(normalImage, selectedImage, disabledImage, Callback());
    });
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback) {
    _normalName = normalImage;
    _selectedName = selectedImage;
    _disabledName = disabledImage;
    return initWithNormalSprite(nullptr, nullptr, nullptr, callback);
}

// ---- MenuItemToggle

MenuItemToggle* MenuItemToggle::create() {
    return initAndAutorelease(new MenuItemToggle(),
                              [](MenuItemToggle* item) { return item->initWithCallback(Callback()); });
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (item) {
        _subItems.pushBack(item);
    }
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return static_cast<ssize_t>(_selectedIndex) < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (static_cast<ssize_t>(index) >= _subItems.size()) {
        return;
    }
    _selectedIndex = index;
    if (_shown) {
        removeChild(_shown, false);
    }
    _shown = _subItems.at(index);
    addChild(_shown);
    setContentSize(_shown->getContentSize());
    _shown->setPosition(0, 0);
}

void MenuItemToggle::activate() {
    if (_enabled && !_subItems.empty()) {
        setSelectedIndex(static_cast<unsigned int>((_selectedIndex + 1) % _subItems.size()));
    }
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : _subItems) {
        item->setEnabled(enabled);
    }
}

}  // namespace duroz2d
