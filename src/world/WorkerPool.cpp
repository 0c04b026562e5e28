#include "world/WorkerPool.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <system_error>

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

WorkerPool::WorkerPool(unsigned threadCount) : shares(new Share[std::max(threadCount, 1u)])
{
    // A thread the system will not start leaves the pool smaller: which
    // thread takes which range never changes a task's result.
    try {
        for (unsigned worker = 1; worker < std::max(threadCount, 1u); ++worker)
            threads.emplace_back(&WorkerPool::workLoop, this, worker);
    } catch (const std::system_error&) {}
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
        chunk = std::max<size_t>(chunkSize, 1);
        const unsigned sharing = threadCount();
        // Both ends of a share fit in half of its word.
        assert(itemCount <= 0xFFFFFFFFu);
        for (unsigned worker = 0; worker < sharing; ++worker) {
            const std::uint64_t front = itemCount * worker / sharing;
            const std::uint64_t back = itemCount * (worker + 1) / sharing;
            shares[worker].left.store(front | back << 32, std::memory_order_relaxed);
        }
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
    const unsigned sharing = threadCount();
    size_t first = 0, end = 0;
    for (unsigned offset = 0; offset < sharing; ++offset) {
        Share& share = shares[(worker + offset) % sharing];
        while (take(share, offset == 0, first, end))
            call(task, worker, first, end);
    }
    if (busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Taking the lock orders the notice after the caller's check.
        std::lock_guard<std::mutex> lock(mutex);
        finished.notify_all();
    }
}

bool WorkerPool::take(Share& share, bool fromFront, size_t& first, size_t& end)
{
    std::uint64_t left = share.left.load(std::memory_order_relaxed);
    for (;;) {
        const std::uint64_t front = left & 0xFFFFFFFFu;
        const std::uint64_t back = left >> 32;
        if (front >= back)
            return false;
        const std::uint64_t taken = std::min<std::uint64_t>(chunk, back - front);
        const std::uint64_t rest = fromFront ? (front + taken) | back << 32 : front | (back - taken) << 32;
        if (share.left.compare_exchange_weak(left, rest, std::memory_order_relaxed)) {
            first = static_cast<size_t>(fromFront ? front : back - taken);
            end = static_cast<size_t>(fromFront ? front + taken : back);
            return true;
        }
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
