#pragma once
#include <functional>
#include <string>

#include "engine/base/Vector.h"

#include "engine/2d/Node.h"

namespace duroz2d {

// A tappable item of a menu. Activating an enabled item runs its callback
// and, once Lua knows the item, reports a menu script event.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    virtual bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }

protected:
    MenuItem() = default;

    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItem);

// An item shown by a node of its own, a label of text as a rule; the item
// takes the label's size.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    bool initWithLabel(Node* label, const Callback& callback);

    Node* getLabel() const { return _label; }
    void setLabel(Node* label);

protected:
    MenuItemLabel() = default;

    Node* _label = nullptr;  // a child: the item holds it
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemLabel);

// A label item made from a text. Without a font renderer the text is kept
// as it is given, for the scripts that read it back.
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create(const std::string& text);
    bool initWithString(const std::string& text, const Callback& callback);

    const std::string& getString() const { return _text; }

protected:
    MenuItemFont() = default;

    std::string _text;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemFont);

// An item shown by one of three nodes: the normal one, the selected one
// while a finger is on it, the disabled one while it is disabled. A state
// without a node of its own shows the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const Callback& callback);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    void setImage(Node** slot, Node* image);
    void showImageOfState();

    Node* _normalImage = nullptr;  // children: the item holds them
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemSprite);

// A sprite item named by its image files. The files are kept by name; the
// images are drawn once sprites can be made from files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);

    const std::string& getNormalImageName() const { return _normalName; }
    const std::string& getSelectedImageName() const { return _selectedName; }
    const std::string& getDisabledImageName() const { return _disabledName; }

protected:
    MenuItemImage() = default;

    std::string _normalName;
    std::string _selectedName;
    std::string _disabledName;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemImage);

// Items of which one shows at a time; each activation moves on to the next
// and then reports the toggle's own activation.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();

    void addSubItem(MenuItem* item);
    // An index past the last item changes nothing.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = 0;
    MenuItem* _shown = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(MenuItemToggle);

}  // namespace duroz2d
