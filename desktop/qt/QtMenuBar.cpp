#include "desktop/qt/QtMenuBar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace desktop {
namespace qt {

QtMenuBar::QtMenuBar(QMenuBar* bar) : _bar(bar) {}

QtMenuBar::~QtMenuBar() {
    setModel(nullptr);
}

void QtMenuBar::setModel(MenuModel* model) {
    if (_model) {
        _model->removeListener(_listener);
    }
    clear();
    _model = model;
    if (!_model) {
        return;
    }
    _listener = _model->addListener([this](MenuModel::Change change, const std::string& id) { onChange(change, id); });
    // Parents before children, in display order.
    std::vector<std::string> pending(_model->childrenOf({}));
    for (size_t next = 0; next < pending.size(); ++next) {
        addAction(pending[next]);
        const std::vector<std::string>& children = _model->childrenOf(pending[next]);
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

void QtMenuBar::setClickHandler(ClickHandler handler) {
    _handler = std::move(handler);
}

void QtMenuBar::setEnabled(bool enabled) {
    if (_bar) {
        _bar->setEnabled(enabled);
    }
}

QAction* QtMenuBar::action(const std::string& id) const {
    auto found = _actions.find(id);
    return found == _actions.end() ? nullptr : found->second;
}

void QtMenuBar::clear() {
    if (_bar) {
        _bar->clear();
    }
    for (auto& entry : _actions) {
        if (entry.second->menu()) {
            entry.second->menu()->deleteLater();
        }
        entry.second->deleteLater();
    }
    _actions.clear();
}

void QtMenuBar::onChange(MenuModel::Change change, const std::string& id) {
    switch (change) {
        case MenuModel::Change::Added:
            addAction(id);
            break;
        case MenuModel::Change::Updated:
            if (QAction* target = action(id)) {
                applyItem(target, *_model->find(id));
            }
            break;
        case MenuModel::Change::Removed:
            removeAction(id);
            break;
    }
}

void QtMenuBar::addAction(const std::string& id) {
    const MenuItem* item = _model->find(id);
    QWidget* container = containerFor(_model->parentOf(id));
    if (!item || !container || !_bar) {
        return;
    }
    auto* created = new QAction(_bar);
    created->setObjectName(QString::fromStdString(id));
    applyItem(created, *item);
    QObject::connect(created, &QAction::triggered, created, [this, id]() { clicked(id); });
    // The container holds exactly the model's children, so indices agree.
    const QList<QAction*> siblings = container->actions();
    const int index = _model->indexOf(id);
    container->insertAction(index < siblings.size() ? siblings.at(index) : nullptr, created);
    _actions[id] = created;
}

void QtMenuBar::removeAction(const std::string& id) {
    QAction* target = action(id);
    if (!target) {
        return;
    }
    _actions.erase(id);
    const QList<QObject*> holders = target->associatedObjects();
    for (QObject* holder : holders) {
        if (auto* widget = qobject_cast<QWidget*>(holder)) {
            widget->removeAction(target);
        }
    }
    // The action may be the one whose click is being handled right now.
    if (target->menu()) {
        target->menu()->deleteLater();
    }
    target->deleteLater();
}

void QtMenuBar::applyItem(QAction* target, const MenuItem& item) {
    // A separator with text would show the text as a section heading.
    target->setSeparator(item.isSeparator());
    target->setText(item.isSeparator() ? QString() : QString::fromStdString(item.title));
    target->setShortcut(QKeySequence::fromString(QString::fromStdString(item.shortcut), QKeySequence::PortableText));
    target->setEnabled(item.enabled);
    // Only a checked item shows the check indicator, as desktop menus do.
    target->setCheckable(item.checked);
    target->setChecked(item.checked);
}

QWidget* QtMenuBar::containerFor(const std::string& parentId) {
    if (parentId.empty()) {
        return _bar;
    }
    QAction* parent = action(parentId);
    if (!parent) {
        return nullptr;
    }
    if (!parent->menu()) {
        auto* menu = new QMenu(_bar);
        menu->setObjectName(parent->objectName());
        parent->setMenu(menu);
    }
    return parent->menu();
}

void QtMenuBar::clicked(const std::string& id) {
    // Qt toggles a checkable action on its own; the model decides instead.
    if (QAction* target = action(id)) {
        if (const MenuItem* item = _model ? _model->find(id) : nullptr) {
            target->setChecked(item->checked);
        }
    }
    if (_handler) {
        _handler(id);
    }
}

}  // namespace qt
}  // namespace desktop
