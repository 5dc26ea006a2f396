#include "tests/bindgen/FixtureClasses.h"

namespace duroz2d {
namespace bindtest {

int Widget::resets = 0;
int Tally::alive = 0;

std::string Widget::describe(int count, bool upper, const char* suffix) const {
    std::string text = label + " x" + std::to_string(count) + suffix;
    if (upper) {
        for (char& c : text) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return text;
}

bool Widget::run(const Command& command, int times) { return !command.name.empty() && times > 0; }

Command* Widget::getCommand(const std::string& name) { return name == command.name ? &command : nullptr; }

Widget* Widget::create(const std::string& label) {
    auto* widget = new Widget(label);
    widget->autorelease();
    return widget;
}

int doubledTag(Widget* widget, int bonus) { return widget->getTag() * 2 + bonus; }

}  // namespace bindtest
}  // namespace duroz2d
