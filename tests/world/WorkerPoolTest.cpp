#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "world/WorkerPool.h"

using modules::WorkerPool;

// Every item of a task is handed out exactly once, to workers numbered below
// the thread count, in ranges no longer than the chunk unless the caller
// takes all at once; tasks follow one another on the same threads.
TEST(WorkerPool, HandsOutEveryItemOnce)
{
    struct Case {
        unsigned threads;
        size_t count, chunk;
    };
    const Case cases[] = {{1, 10, 3}, {2, 0, 4},    {2, 1, 1}, {2, 7, 1},   {2, 500, 31}, {3, 100, 7},
                          {3, 2, 1},  {4, 1000, 1}, {8, 5, 2}, {2, 64, 64}, {2, 65, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " items, chunks of " << c.chunk);
        WorkerPool pool(c.threads);
        EXPECT_EQ(pool.threadCount(), c.threads);
        for (int task = 0; task < 20; ++task) {
            std::vector<std::atomic<int>> taken(c.count);
            std::atomic<bool> wrong{false};
            const bool whole = c.threads == 1 || c.count <= c.chunk;
            auto take = [&](unsigned worker, size_t first, size_t end) {
                if (worker >= c.threads || first >= end || end > c.count ||
                    (whole ? first != 0 || end != c.count : end - first > c.chunk))
                    wrong = true;
                for (size_t item = first; item < end && item < c.count; ++item)
                    taken[item].fetch_add(1);
            };
            pool.run(c.count, c.chunk, take);
            EXPECT_FALSE(wrong);
            for (size_t item = 0; item < c.count; ++item)
                ASSERT_EQ(taken[item].load(), 1) << "item " << item << ", task " << task;
        }
    }
}
