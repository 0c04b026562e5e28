#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace modules {

// Threads that live as long as the pool and share out the items of one task
// at a time with the thread that hands it in, so that a step creates no
// thread and allocates nothing. Worker 0 is the calling thread; the others
// are numbered 1 to threadCount() - 1.
class WorkerPool {
public:
    // At least one thread: 1 starts none and runs every task on the caller.
    // Fewer when the system starts no more (see threadCount()).
    explicit WorkerPool(unsigned threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned threadCount() const { return static_cast<unsigned>(threads.size()) + 1; }

    // Calls task(worker, first, end) for consecutive ranges covering
    // [0, count), each at most `chunk` long, and returns once all are done;
    // with one thread, or no more than a chunk, the caller takes all at once.
    // Each thread has a share of [0, count), the same share in every task
    // of the same count, so that what it wrote in one task is still in its
    // own cache in the next. It takes its share from the front; a thread
    // done with its own takes ranges from the back of the others', so that
    // what moves to another thread is the same few items from task to task.
    // Which thread takes which range is still left to chance: a task's
    // result must not depend on it.
    template <typename Task>
    void run(size_t count, size_t chunk, Task& task)
    {
        runErased(count, chunk, &callTask<Task>, &task);
    }

    // The number of cores, at least 1.
    static unsigned coreCount();

private:
    using Erased = void (*)(void* task, unsigned worker, size_t first, size_t end);
    template <typename Task>
    static void callTask(void* task, unsigned worker, size_t first, size_t end)
    {
        (*static_cast<Task*>(task))(worker, first, end);
    }

    void runErased(size_t count, size_t chunk, Erased call, void* task);
    void work(unsigned worker);
    void workLoop(unsigned worker);

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable started;
    std::condition_variable finished;
    // Raised once per task; a worker takes part in each rise it sees.
    std::atomic<unsigned> round{0};
    bool stopping = false;
    // The task of the current round.
    Erased call = nullptr;
    void* task = nullptr;
    size_t chunk = 1;
    // Each thread's share of the current task, the items not yet taken,
    // from the front (low half) to the back (high half), taken by changing
    // both at once; on a cache line of its own.
    struct alignas(64) Share {
        std::atomic<std::uint64_t> left{0};
    };
    bool take(Share& share, bool fromFront, size_t& first, size_t& end);
    std::unique_ptr<Share[]> shares;
    // Workers, the caller included, still inside the current round.
    std::atomic<unsigned> busy{0};
};

} // namespace modules
