#pragma once

namespace desktop {

// Where the simulator's log lines are read. A desktop program started from a
// terminal already writes there, so there is no window to open.
class Console {
public:
    virtual ~Console() = default;

    // Keeps standard output and standard error where they are; true when they
    // reach a terminal.
    virtual bool attach() = 0;
};

}  // namespace desktop
