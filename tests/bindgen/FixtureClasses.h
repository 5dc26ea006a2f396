#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

// Test-only classes bound by fixture.bind. Each method records how it was
// called, so a test can tell which overload ran and with what.
namespace duroz2d {
namespace bindtest {

// A record that has no Lua form.
struct Command {
    std::string name;
};

class Gauge : public Ref {
public:
    Gauge() = default;
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

private:
    int _tag = 0;
};

class Widget : public Gauge {
public:
    enum class Mode { Idle = 0, Busy = 7 };

    explicit Widget(const std::string& label = "widget", int size = 1) : label(label), size(size) {}

    void setLabel(const std::string& text) { label = text; }
    void resize(float width, float height) { size = static_cast<int>(width * height); }
    std::string describe(int count, bool upper = false, const char* suffix = "!") const;

    std::string pick(Gauge* other, int n) { return "gauge " + std::to_string(other ? other->getTag() : -1) + " " + std::to_string(n); }
    std::string pick(int n) { return "number " + std::to_string(n); }
    std::string combine(bool flag, Gauge* gauge) { return std::string("flag ") + (flag ? "on" : "off") + (gauge ? " gauge" : " null"); }
    std::string combine(int a, int b, int c = 30) { return "sum " + std::to_string(a + b + c); }

    void setPeer(Gauge* gauge) { peer = gauge; }
    // Bound with its gauge marked _Nonnull: nil never reaches it.
    void follow(Gauge* gauge) { peer = gauge; }
    Gauge* getPeer() const { return peer; }

    void setGauges(const Vector<Gauge*>& list) { gauges = list; }
    const Vector<Gauge*>& getGauges() const { return gauges; }

    void setOpacity(unsigned char value) { opacity = value; }
    unsigned char getOpacity() const { return opacity; }
    void setShift(short value) { shift = value; }
    short getShift() const { return shift; }
    void setMode(Mode value) { mode = value; }
    Mode getMode() const { return mode; }
    float getRatio() const { return 0.25f; }
    const char* getNote() const { return note; }
    int getID() const { return 42; }
    void clearWith(bool deep) { cleared = deep ? 2 : 1; }
    void clear() { cleared = 3; }
    int getCleared() const { return cleared; }

    bool run(const Command& command, int times);
    Command* getCommand(const std::string& name);
    void setCallback(const std::function<void(int)>& callback) { ++callbacksTaken; }
    void schedule(const std::function<void()>& callback, float delay) { ++callbacksTaken; }
    void schedule(float delay) { scheduledDelay = delay; }

    static Widget* create(const std::string& label);
    static void resetCounters() { ++resets; }
    static std::string scale(int factor) { return "int " + std::to_string(factor); }
    static std::string scale(const std::string& factor) { return "text " + factor; }

    std::string label;
    int size;
    Gauge* peer = nullptr;
    Vector<Gauge*> gauges;
    unsigned char opacity = 255;
    short shift = 0;
    Mode mode = Mode::Idle;
    const char* note = nullptr;
    int callbacksTaken = 0;
    float scheduledDelay = -1;
    int cleared = 0;
    Command command{"kept"};
    static int resets;
};

// Registered for the class tree only: no function of its own.
class Marker : public Widget {};

// Not reference counted: what its "new" makes belongs to the proxy.
class Tally {
public:
    Tally() { ++alive; }
    explicit Tally(int start) : value(start) { ++alive; }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;
    ~Tally() { --alive; }

    void add(int amount) { value += amount; }
    int getValue() const { return value; }

    static int alive;

private:
    int value = 0;
};

// An interface beside the reference-counted base, as the engine's easing
// interface sits beside a transition's scene base: a pointer to it is not a
// pointer to the object.
class Easer {
public:
    virtual ~Easer() = default;
    virtual std::string ease(int step) = 0;
};

class Dial : public Gauge, public Easer {
public:
    std::string ease(int step) override { return "dial " + std::to_string(step); }
};

class FineDial : public Dial {
public:
    std::string ease(int step) override { return "fine " + Dial::ease(step * 10); }
};

// A hand-written step for a row that needs more than the shape.
int doubledTag(Widget* widget, int bonus);

}  // namespace bindtest
}  // namespace duroz2d
