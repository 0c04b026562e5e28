/*
 * Repeats a step function on a worker thread, under the control of one owner. release() sets a
 * flag that run() takes up; hold() asks for an end and waits until the flag is taken and the steps
 * have stopped. One mutex and one condition variable carry the signals both ways.
 */
#include "shell/SteppingThread.h"

namespace modules {

SteppingThread::SteppingThread(std::function<bool()> step)
    : step(std::move(step)), released(false), stepping(false), ending(false), releasedByOwner(false), holdAsked(false),
      thread([this] { run(); })
{}

SteppingThread::~SteppingThread()
{
    // Waits out a pending release first, so that run() is idle when ending is set.
    hold();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    changed.notify_all();
    thread.join();
}

void SteppingThread::release()
{
    releasedByOwner = true;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        holdAsked = false;
    }
    changed.notify_all();
}

void SteppingThread::hold()
{
    releasedByOwner = false;
    holdAsked = true;
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return !released && !stepping; });
}

void SteppingThread::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return released || ending; });
        if (ending)
            return;
        released = false;
        stepping = true;
        // Steps run without the lock, so that hold() can begin its wait meanwhile.
        lock.unlock();
        while (step() && !holdAsked) {}
        lock.lock();
        stepping = false;
        changed.notify_all();
    }
}

} // namespace modules
