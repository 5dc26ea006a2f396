#pragma once

namespace duroz2d {

class Scheduler;

// The scheduler the director runs every frame, kept here so that the floors
// below the director reach it: the main thread's share of work done
// elsewhere (a finished task, a console command, a decoded image, a network
// answer) is queued on it. Made when first asked for, even before the
// director starts, so that work handed out early still runs in its frames.
// Main thread only.
Scheduler* getMainScheduler();
// Holds a reference to the scheduler and lets the one before go: the
// director installs the scheduler it is given. After null, the next ask
// makes a fresh one.
void setMainScheduler(Scheduler* scheduler);

}  // namespace duroz2d
