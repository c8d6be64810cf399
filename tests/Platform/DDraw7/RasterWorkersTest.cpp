// The software device's workers: the CPUs counted from the affinity mask, every piece of a job
// run once, and workers that sleep between jobs instead of spinning.
#include <gtest/gtest.h>
#include <sched.h>
#include <time.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "Platform/DDraw7/RasterWorkers.h"

namespace {

using namespace Platform::DDraw7;

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST(RasterWorkersTest, TheUsableCpusAreThoseOfTheAffinityMask)
{
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof(mine), &mine), 0);
    EXPECT_EQ(CountUsableCpus(), CPU_COUNT(&mine));

    int first = 0;
    while (!CPU_ISSET(first, &mine))
        ++first;
    int pinned = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0)
            pinned = CountUsableCpus();
        else
            pinned = -1;
    }).join();
    if (pinned == -1)
        GTEST_SKIP() << "this machine refuses to pin a thread";
    EXPECT_EQ(pinned, 1);
}

TEST(RasterWorkersTest, EveryPieceRunsOnceWhateverTheThreads)
{
    RasterWorkers workers;
    for (const int threads : {1, 2, 5, MAX_RASTER_THREADS})
        for (const int count : {0, 1, 3, 64}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            auto task = [&](const int i) { runs[static_cast<size_t>(i)].fetch_add(1); };
            workers.Run(threads, count, task);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << threads << " threads, piece " << i << " of " << count;
        }
}

// Jobs a millisecond apart: idle workers that looked out for the next job for 0.2 ms burnt about
// 140 ms of CPU over 200 jobs; workers that sleep cost only their wake-ups (about 20 ms).
TEST(RasterWorkersTest, IdleWorkersSleepBetweenJobs)
{
    RasterWorkers workers;
    std::atomic<int> sum{0};
    auto task = [&](const int i) { sum.fetch_add(i); };
    workers.Run(MAX_RASTER_THREADS, MAX_RASTER_THREADS, task);
    const double before = ProcessCpuSeconds();
    constexpr int JOBS = 200;
    for (int job = 0; job < JOBS; ++job) {
        workers.Run(MAX_RASTER_THREADS, 2, task);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double spent = ProcessCpuSeconds() - before;
    EXPECT_EQ(sum.load(), (MAX_RASTER_THREADS * (MAX_RASTER_THREADS - 1)) / 2 + JOBS);
    EXPECT_LT(spent, 0.07) << "CPU seconds over " << JOBS << " small jobs";
}

} // namespace
