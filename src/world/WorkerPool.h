#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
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
    explicit WorkerPool(unsigned threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned threadCount() const { return static_cast<unsigned>(threads.size()) + 1; }

    // Calls task(worker, first, end) for consecutive ranges covering
    // [0, count), each at most `chunk` long, taken in turn by whichever
    // thread is free, and returns once all are done. Which thread takes
    // which range is left to chance: a task's result must not depend on it.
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
    size_t count = 0;
    size_t chunk = 1;
    std::atomic<size_t> nextItem{0};
    // Workers, the caller included, still inside the current round.
    std::atomic<unsigned> busy{0};
};

} // namespace modules
