#pragma once
#include <string>
#include <unordered_map>

#include <QMenuBar>
#include <QPointer>

#include "desktop/MenuBar.h"
#include "desktop/MenuModel.h"

class QAction;
class QWidget;

namespace desktop {
namespace qt {

// Mirrors a MenuModel in a QMenuBar: one QAction per item, named by the
// item's id; an item with children carries a QMenu of them.
class QtMenuBar : public MenuBar {
public:
    explicit QtMenuBar(QMenuBar* bar);
    ~QtMenuBar() override;

    void setModel(MenuModel* model) override;
    void setClickHandler(ClickHandler handler) override;
    void setEnabled(bool enabled) override;

    // Null for an id the bar does not show.
    QAction* action(const std::string& id) const;
    QMenuBar* bar() const { return _bar; }

private:
    void clear();
    void onChange(MenuModel::Change change, const std::string& id);
    void addAction(const std::string& id);
    void removeAction(const std::string& id);
    void applyItem(QAction* action, const MenuItem& item);
    QWidget* containerFor(const std::string& parentId);
    void clicked(const std::string& id);

    QPointer<QMenuBar> _bar;
    MenuModel* _model = nullptr;
    int _listener = 0;
    ClickHandler _handler;
    std::unordered_map<std::string, QAction*> _actions;
};

}  // namespace qt
}  // namespace desktop
