#include "world/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace modules {

namespace {

// A thread that waits, for the next round or for the others to finish one,
// keeps looking for this long before it sleeps: rounds come in quick
// succession, a step's serial part in between, and waking a sleeping thread
// takes longer than many a round.
const std::chrono::microseconds LOOK_BEFORE_SLEEP(2000);

// Yields until `done` or the look's time is up; true when done.
template <typename Done>
bool lookFor(Done done)
{
    const auto until = std::chrono::steady_clock::now() + LOOK_BEFORE_SLEEP;
    for (unsigned look = 1;; ++look) {
        if (done())
            return true;
        std::this_thread::yield();
        if (look % 64 == 0 && std::chrono::steady_clock::now() > until)
            return false;
    }
}

} // namespace

WorkerPool::WorkerPool(unsigned threadCount)
{
    for (unsigned worker = 1; worker < std::max(threadCount, 1u); ++worker)
        threads.emplace_back(&WorkerPool::workLoop, this, worker);
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        round.fetch_add(1, std::memory_order_release);
    }
    started.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

unsigned WorkerPool::coreCount()
{
    return std::max(std::thread::hardware_concurrency(), 1u);
}

void WorkerPool::runErased(size_t itemCount, size_t chunkSize, Erased taskCall, void* taskData)
{
    if (itemCount == 0)
        return;
    if (threads.empty() || itemCount <= chunkSize) {
        taskCall(taskData, 0, 0, itemCount);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        call = taskCall;
        task = taskData;
        count = itemCount;
        chunk = std::max<size_t>(chunkSize, 1);
        nextItem.store(0, std::memory_order_relaxed);
        busy.store(threadCount(), std::memory_order_relaxed);
        round.fetch_add(1, std::memory_order_release);
    }
    started.notify_all();
    work(0);
    if (lookFor([this] { return busy.load(std::memory_order_acquire) == 0; }))
        return;
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [this] { return busy.load(std::memory_order_acquire) == 0; });
}

void WorkerPool::work(unsigned worker)
{
    for (;;) {
        const size_t first = nextItem.fetch_add(chunk, std::memory_order_relaxed);
        if (first >= count)
            break;
        call(task, worker, first, std::min(first + chunk, count));
    }
    if (busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Taking the lock orders the notice after the caller's check.
        std::lock_guard<std::mutex> lock(mutex);
        finished.notify_all();
    }
}

void WorkerPool::workLoop(unsigned worker)
{
    unsigned seen = 0;
    for (;;) {
        lookFor([&] { return round.load(std::memory_order_acquire) != seen; });
        {
            std::unique_lock<std::mutex> lock(mutex);
            started.wait(lock, [&] { return round.load(std::memory_order_acquire) != seen; });
            seen = round.load(std::memory_order_acquire);
            if (stopping)
                return;
        }
        work(worker);
    }
}

} // namespace modules
