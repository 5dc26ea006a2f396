#include "engine/2d/MenuItem.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

// ---- MenuItem

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
    return initAndAutorelease(new MenuItem(), [&callback](MenuItem* item) { return item->initWithCallback(callback); });
}

// Node's own init: an item class whose init ends here must not come back.
bool MenuItem::initWithCallback(const Callback& callback) {
    _callback = callback;
    return Node::init();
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

Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    const Vec2& position = getPosition();
    return Rect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width, size.height);
}

// ---- MenuItemLabel

MenuItemLabel::MenuItemLabel() {
    // The disabled colour reaches the label through the item.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, Callback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return initAndAutorelease(new MenuItemLabel(),
                              [&](MenuItemLabel* item) { return item->initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!initWithCallback(callback)) {
        return false;
    }
    _colorBackup = getColor();
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == _label) {
        return;
    }
    if (label && label->getParent()) {
        log("MenuItemLabel: a label that belongs to another node is not taken");
        return;
    }
    if (_label) {
        removeChild(_label, true);
    }
    _label = label;
    if (label) {
        label->setAnchorPoint(Vec2(0, 0));
        addChild(label);
    }
    takeLabelSize();
}

void MenuItemLabel::takeLabelSize() { setContentSize(_label ? _label->getContentSize() : Size::ZERO); }

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setString(text);
        takeLabelSize();
    }
}

std::string MenuItemLabel::getString() const {
    auto* label = dynamic_cast<Label*>(_label);
    return label ? label->getString() : std::string();
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    _disabledColor = color;
    if (!_enabled) {
        setColor(color);
    }
}

void MenuItemLabel::activate() {
    if (!_enabled) {
        return;
    }
    // The zoom of the touch ends before the callback sees the item.
    if (_selected) {
        setScale(_scaleBackup);
    }
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!_enabled || _selected) {
        return;
    }
    MenuItem::selected();
    _scaleBackup = getScale();
    setScale(_scaleBackup * kZoomWhileSelected);
}

void MenuItemLabel::unselected() {
    if (!_enabled || !_selected) {
        return;
    }
    MenuItem::unselected();
    setScale(_scaleBackup);
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (enabled != _enabled) {
        if (!enabled) {
            _colorBackup = getColor();
            setColor(_disabledColor);
        } else {
            setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ---- MenuItemAtlasFont

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap) {
    return create(text, charMapFile, itemWidth, itemHeight, startCharMap, Callback());
}

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap, const Callback& callback) {
    return initAndAutorelease(new MenuItemAtlasFont(), [&](MenuItemAtlasFont* item) {
        return item->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap, callback);
    });
}

bool MenuItemAtlasFont::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                       int itemHeight, char startCharMap, const Callback& callback) {
    Label* label = Label::createWithCharMap(charMapFile, itemWidth, itemHeight,
                                            static_cast<unsigned char>(startCharMap));
    if (!label) {
        log("MenuItemAtlasFont: no character map in '%s'", charMapFile.c_str());
        return false;
    }
    label->setString(text);
    return initWithLabel(label, callback);
}

// ---- MenuItemFont

namespace {

int& defaultFontSize() {
    static int size = 32;
    return size;
}

std::string& defaultFontName() {
    static std::string name = "Arial";
    return name;
}

}  // namespace

MenuItemFont::MenuItemFont() : _fontSize(defaultFontSize()), _fontName(defaultFontName()) {}

MenuItemFont* MenuItemFont::create() { return create("", Callback()); }

MenuItemFont* MenuItemFont::create(const std::string& text) { return create(text, Callback()); }

MenuItemFont* MenuItemFont::create(const std::string& text, const Callback& callback) {
    return initAndAutorelease(new MenuItemFont(),
                              [&](MenuItemFont* item) { return item->initWithString(text, callback); });
}

bool MenuItemFont::initWithString(const std::string& text, const Callback& callback) {
    _fontName = defaultFontName();
    _fontSize = defaultFontSize();
    Label* label = Label::createWithSystemFont(text, _fontName, static_cast<float>(_fontSize));
    return label && initWithLabel(label, callback);
}

void MenuItemFont::setFontSize(int size) { defaultFontSize() = size; }
int MenuItemFont::getFontSize() { return defaultFontSize(); }
void MenuItemFont::setFontName(const std::string& name) { defaultFontName() = name; }
const std::string& MenuItemFont::getFontName() { return defaultFontName(); }

void MenuItemFont::setFontSizeObj(int size) {
    _fontSize = size;
    applyFont();
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    _fontName = name;
    applyFont();
}

void MenuItemFont::applyFont() {
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontName(_fontName);
        label->setSystemFontSize(static_cast<float>(_fontSize));
        takeLabelSize();
    }
}

void MenuItemFont::setString(const std::string& text) {
    if (_label) {
        MenuItemLabel::setString(text);
        return;
    }
    if (Label* label = Label::createWithSystemFont(text, _fontName, static_cast<float>(_fontSize))) {
        setLabel(label);
    }
}

// ---- MenuItemSprite

MenuItemSprite::MenuItemSprite() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, Callback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const Callback& callback) {
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const Callback& callback) {
    return initAndAutorelease(new MenuItemSprite(), [&](MenuItemSprite* item) {
        return item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback);
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const Callback& callback) {
    if (!initWithCallback(callback)) {
        return false;
    }
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    setImage(&_normalImage, image);
    setContentSize(_normalImage ? _normalImage->getContentSize() : Size::ZERO);
}

void MenuItemSprite::setSelectedImage(Node* image) { setImage(&_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { setImage(&_disabledImage, image); }

// One node may serve as several looks: it is the item's child once, and
// leaves the item only when no look uses it any more.
void MenuItemSprite::setImage(Node** slot, Node* image) {
    Node* old = *slot;
    if (image == old) {
        return;
    }
    if (image && image->getParent() != this) {
        if (image->getParent()) {
            log("MenuItemSprite: a look that belongs to another node is not taken");
            return;
        }
        image->setAnchorPoint(Vec2(0, 0));
        addChild(image);
    }
    *slot = image;
    if (old && old != _normalImage && old != _selectedImage && old != _disabledImage) {
        removeChild(old, true);
    }
    showImageOfState();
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

MenuItemImage* MenuItemImage::create() {
    return initAndAutorelease(new MenuItemImage());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage) {
    return create(normalImage, selectedImage, "", Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    return create(normalImage, selectedImage, disabledImage, Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    return initAndAutorelease(new MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback);
    });
}

bool MenuItemImage::init() { return initWithNormalImage("", "", "", Callback()); }

namespace {

// A sprite of the whole image in the file, its texture shared through the
// director's texture cache; null, logged, when the file gives no image.
Node* spriteFromFile(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    Sprite* sprite = texture ? Sprite::createWithTexture(texture) : nullptr;
    if (!sprite) {
        log("MenuItemImage: no sprite can be made from '%s'", file.c_str());
    }
    return sprite;
}

// A sprite of the frame's part of its texture, the size of the untrimmed
// frame; null, logged, when the frame has no texture.
Node* spriteFromFrame(SpriteFrame* frame) {
    Texture2D* texture = frame ? frame->getTexture() : nullptr;
    Sprite* sprite = texture ? Sprite::createWithTexture(texture, frame->getRect(), frame->isRotated()) : nullptr;
    if (!sprite) {
        log("MenuItemImage: no sprite can be made from a sprite frame without a texture");
        return nullptr;
    }
    sprite->setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    return sprite;
}

}  // namespace

// A file that gives no sprite leaves its look out, logged: the item stays,
// with the names it was given.
bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback) {
    _normalName = normalImage;
    _selectedName = selectedImage;
    _disabledName = disabledImage;
    auto lookOf = [](const std::string& file) { return file.empty() ? nullptr : spriteFromFile(file); };
    return initWithNormalSprite(lookOf(normalImage), lookOf(selectedImage), lookOf(disabledImage), callback);
}

// A frame that gives no sprite leaves the look as it was.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    if (Node* sprite = spriteFromFrame(frame)) {
        setNormalImage(sprite);
    }
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (Node* sprite = spriteFromFrame(frame)) {
        setSelectedImage(sprite);
    }
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (Node* sprite = spriteFromFrame(frame)) {
        setDisabledImage(sprite);
    }
}

// ---- MenuItemToggle

MenuItemToggle* MenuItemToggle::create() {
    return initAndAutorelease(new MenuItemToggle(), [](MenuItemToggle* item) {
        return item->initWithCallback(Callback(), Vector<MenuItem*>());
    });
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return initAndAutorelease(new MenuItemToggle(), [item](MenuItemToggle* toggle) { return toggle->initWithItem(item); });
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const Vector<MenuItem*>& items) {
    return initAndAutorelease(new MenuItemToggle(),
                              [&](MenuItemToggle* toggle) { return toggle->initWithCallback(callback, items); });
}

bool MenuItemToggle::initWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) {
        items.pushBack(item);
    }
    return initWithCallback(Callback(), items);
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const Vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) {
        return false;
    }
    setSubItems(items);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) {
        return;
    }
    _subItems.pushBack(item);
    if (!_shown) {
        setSelectedIndex(static_cast<unsigned int>(_subItems.size() - 1));
    }
}

void MenuItemToggle::setSubItems(const Vector<MenuItem*>& items) {
    Vector<MenuItem*> kept = items;  // items may be our own list
    show(nullptr);
    _subItems.clear();
    for (MenuItem* item : kept) {
        if (item) {
            _subItems.pushBack(item);
        }
    }
    _selectedIndex = 0;
    setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return static_cast<ssize_t>(_selectedIndex) < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (static_cast<ssize_t>(index) >= _subItems.size()) {
        return;
    }
    _selectedIndex = index;
    show(_subItems.at(index));
}

void MenuItemToggle::show(MenuItem* item) {
    if (item == _shown) {
        return;
    }
    if (_shown) {
        removeChild(_shown, false);
    }
    _shown = item;
    if (!item) {
        return;
    }
    if (item->getParent()) {
        item->removeFromParentAndCleanup(false);
    }
    addChild(item);
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
}

void MenuItemToggle::activate() {
    if (!_enabled) {
        return;
    }
    if (!_subItems.empty()) {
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
