/*
 * Callbacks posted from a worker wait in the queue until a drain runs them on its own thread, in
 * posting order, and one posted by a running callback is left for the next drain.
 */
#include "platform/CompletionQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

TEST(CompletionQueue, RunsWorkerPostsOnTheDrainingThreadInPostingOrder)
{
    platform::CompletionQueue queue;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            queue.Post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining first puts all hundred posts in the queue before the drain, so the count is exact
    // and the empty list proves that posting runs nothing.
    worker.join();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(queue.DrainCompletions(), 100u);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    for (std::thread::id id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(CompletionQueue, CompletionPostedDuringADrainWaitsForTheNext)
{
    platform::CompletionQueue queue;
    std::string log;
    queue.Post([&] {
        log += 'a';
        queue.Post([&] { log += 'b'; });
    });
    EXPECT_EQ(queue.DrainCompletions(), 1u);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(queue.Pending(), 1u);
    queue.DrainCompletions();
    EXPECT_EQ(log, "ab");
}

} // namespace
