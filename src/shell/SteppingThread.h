#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace modules {

// Fast mode's world steps on a thread of its own while the window's thread
// shows a frame, so that neither waits for the other. The window's thread
// holds it whenever it reads or changes the world, the scene or the panel:
// from hold() to the next release() no step runs, and everything the steps
// wrote is seen. It is held from its construction on.
class SteppingThread {
public:
    // `step` takes one step and says whether to take more; it runs only
    // between a release and the hold after it.
    explicit SteppingThread(std::function<bool()> step);
    // Holds it and ends the thread.
    ~SteppingThread();
    SteppingThread(const SteppingThread&) = delete;
    SteppingThread& operator=(const SteppingThread&) = delete;

    // Lets it step until the next hold, or until a step says no more.
    void release();
    // Returns once no step runs; a release before it has taken at least
    // one step, so that the world advances however busy the machine.
    void hold();
    // Whether the window's thread holds it: no release since the last hold.
    // For the thread that releases and holds it.
    bool held() const { return !releasedByOwner; }

private:
    void run();

    std::function<bool()> step;
    std::mutex mutex;
    std::condition_variable changed;
    // A release not yet taken up by the thread.
    bool released;
    // Steps are being taken.
    bool stepping;
    bool ending;
    // Only the thread that releases and holds it reads and writes this.
    bool releasedByOwner;
    // Read between steps without the lock.
    std::atomic<bool> holdAsked;
    std::thread thread;
};

} // namespace modules
