#pragma once
#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Vector.h"

namespace duroz2d {

class SpriteFrame;

// A tappable item of a menu. Activating an enabled item runs its callback
// and, once Lua knows the item, reports a menu script event.
//
// The constructors are public and leave a working item: scripts make items
// with the default constructor alone and set them up afterwards.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    MenuItem();
    bool initWithCallback(const Callback& callback);

    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    virtual bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }

    // The item's box in its parent's space, unscaled, as the menu lays it out.
    Rect rect() const;

protected:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItem);

// An item shown by a node of its own, a label of text as a rule; the item
// takes the label's size. While a finger is on it the item grows a fifth;
// while disabled its label takes the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static constexpr float kZoomWhileSelected = 1.2f;

    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const Callback& callback);
    MenuItemLabel();
    bool initWithLabel(Node* label, const Callback& callback);

    Node* getLabel() const { return _label; }
    // A null label leaves the item with nothing to show and no size.
    void setLabel(Node* label);
    // The text of a label item whose label is a Label; other nodes have none.
    virtual void setString(const std::string& text);
    std::string getString() const;
    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void takeLabelSize();

    Node* _label = nullptr;  // a child: the item holds it
    Color3B _disabledColor = Color3B(126, 126, 126);
    Color3B _colorBackup = Color3B::WHITE;
    float _scaleBackup = 1.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemLabel);

// A label item whose text is drawn from a character map.
class MenuItemAtlasFont : public MenuItemLabel {
public:
    static MenuItemAtlasFont* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startCharMap);
    static MenuItemAtlasFont* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startCharMap, const Callback& callback);
    MenuItemAtlasFont() = default;
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        char startCharMap, const Callback& callback);
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemAtlasFont);

// A label item made from a text in a system font. A new item takes the
// process-wide default name and size; its own can be changed afterwards.
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create();
    static MenuItemFont* create(const std::string& text);
    static MenuItemFont* create(const std::string& text, const Callback& callback);
    MenuItemFont();
    bool initWithString(const std::string& text, const Callback& callback);

    static void setFontSize(int size);
    static int getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    void setFontSizeObj(int size);
    int getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const std::string& name);
    const std::string& getFontNameObj() const { return _fontName; }

    // A font item without its label yet makes one for the text.
    void setString(const std::string& text) override;

protected:
    void applyFont();

    int _fontSize;
    std::string _fontName;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemFont);

// An item shown by one of three nodes: the normal one, the selected one
// while a finger is on it, the disabled one while it is disabled. A state
// without a node of its own shows the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const Callback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const Callback& callback);
    MenuItemSprite();
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const Callback& callback);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    // The item takes the normal image's size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void setImage(Node** slot, Node* image);
    void showImageOfState();

    Node* _normalImage = nullptr;  // children: the item holds them
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemSprite);

// A sprite item whose looks are sprites made from image files or sprite
// frames. The file names are kept as given.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
    MenuItemImage() = default;
    bool init() override;
    // An empty name leaves its look out, and so does a file that gives no
    // sprite (logged).
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    const std::string& getNormalImageName() const { return _normalName; }
    const std::string& getSelectedImageName() const { return _selectedName; }
    const std::string& getDisabledImageName() const { return _disabledName; }

protected:
    std::string _normalName;
    std::string _selectedName;
    std::string _disabledName;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemImage);

// Items of which one shows at a time; each activation moves on to the next
// and then reports the toggle's own activation. A toggle given its first
// item shows it.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    static MenuItemToggle* createWithCallback(const Callback& callback, const Vector<MenuItem*>& items);
    MenuItemToggle() = default;
    using MenuItem::initWithCallback;
    bool initWithItem(MenuItem* item);
    bool initWithCallback(const Callback& callback, const Vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    void setSubItems(const Vector<MenuItem*>& items);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // An index past the last item changes nothing.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void show(MenuItem* item);

    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = 0;
    MenuItem* _shown = nullptr;  // the child on show, one of _subItems
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemToggle);

}  // namespace duroz2d
