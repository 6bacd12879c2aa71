#include "platform/SerialWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
using platform::SerialWorker;

TEST(SerialWorker, RunsJobsOneAtATimeInPostingOrderOffThePostersThread)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::atomic<int> running{0};
    bool overlapped = false;
    {
        SerialWorker worker;
        for (int i = 0; i < 50; ++i)
            worker.Post([&, i] {
                overlapped = overlapped || running.fetch_add(1) > 0;
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
                if (i % 10 == 0)
                    worker.Post([&] { order.push_back(-1); }); // behind every job posted so far
                running.fetch_sub(1);
            });
    } // stops only once every job, those the jobs posted too, has run
    ASSERT_EQ(order.size(), 55u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
    for (std::size_t i = 50; i < order.size(); ++i)
        EXPECT_EQ(order[i], -1);
    EXPECT_FALSE(overlapped);
    for (std::thread::id id : threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

// The network's worker asks the store's for what its queue holds: the answer comes after
// every job posted to the store before, and the asking worker alone waits for it.
TEST(SerialWorker, PostAndWaitFromAnotherWorkerReturnsOnceItsJobHasRunBehindTheEarlierOnes)
{
    SerialWorker store;
    SerialWorker network;
    std::vector<int> kept;
    std::atomic<bool> release{false};
    store.Post([&] {
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kept.push_back(1);
    });
    std::vector<int> seen;
    std::atomic<bool> answered{false};
    network.Post([&] {
        store.PostAndWait([&] { seen = kept; });
        answered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(answered.load()); // the store is still busy with the earlier job
    release = true;
    network.Flush();
    EXPECT_TRUE(answered.load());
    EXPECT_EQ(seen, std::vector<int>{1});
}

} // namespace
