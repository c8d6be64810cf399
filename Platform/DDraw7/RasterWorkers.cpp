// The software device's worker pool and its thread count.
#include "Platform/DDraw7/RasterWorkers.h"
#include <sched.h>
#include <algorithm>

namespace Platform::DDraw7 {

namespace {

std::atomic<int>& RequestedThreads()
{
    static std::atomic<int> requested{0};
    return requested;
}

} // namespace

void SetRasterThreads(const int count) { RequestedThreads() = std::clamp(count, 0, MAX_RASTER_THREADS); }

int RasterThreads()
{
    const int requested = RequestedThreads();
    if (requested > 0)
        return requested;
    // Counted once: a draw asks for the count, and a frame holds a hundred draws.
    static const int usable = std::clamp(CountUsableCpus(), 1, MAX_RASTER_THREADS);
    return usable;
}

int CountUsableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0)
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&set));
}

RasterWorkers::~RasterWorkers() { Resize(0); }

void RasterWorkers::Resize(const int workers)
{
    if (static_cast<int>(myThreads.size()) == workers)
        return;
    {
        const std::lock_guard lock(myMutex);
        myQuit = true;
    }
    myWake.notify_all();
    for (std::thread& thread : myThreads)
        thread.join();
    myThreads.clear();
    myQuit = false;
    for (int i = 0; i < workers; ++i)
        myThreads.emplace_back([this] { Work(); });
}

void RasterWorkers::TakePieces()
{
    for (int i = myNext.fetch_add(1); i < myCount; i = myNext.fetch_add(1))
        myPiece(myContext, i);
}

void RasterWorkers::Work()
{
    uint64_t joined = 0;
    for (;;) {
        {
            // A worker sleeps until a job it has not joined opens: spinning for the next one
            // cost more CPU than the jobs it saved a wake-up for.
            std::unique_lock lock(myMutex);
            myWake.wait(lock, [&] { return myQuit || (myOpen && myJob != joined); });
            if (myQuit)
                return;
            joined = myJob;
            ++myActive;
        }
        TakePieces();
        const std::lock_guard lock(myMutex);
        if (--myActive == 0)
            myFinished.notify_one();
    }
}

void RasterWorkers::RunPieces(const int threads, const int count, const Piece piece, void* const context)
{
    if (threads <= 1 || count <= 1) {
        for (int i = 0; i < count; ++i)
            piece(context, i);
        return;
    }
    Resize(threads - 1);
    {
        const std::lock_guard lock(myMutex);
        myPiece = piece;
        myContext = context;
        myCount = count;
        myNext = 0;
        myOpen = true;
        ++myJob;
    }
    // Only as many workers as there are pieces beside the caller's are woken.
    const int helpers = std::min(count - 1, static_cast<int>(myThreads.size()));
    for (int i = 0; i < helpers; ++i)
        myWake.notify_one();
    TakePieces();
    // Every piece is taken: workers that come now would find nothing, so the job closes and
    // the caller sleeps until those inside it have finished theirs.
    std::unique_lock lock(myMutex);
    myOpen = false;
    myFinished.wait(lock, [&] { return myActive == 0; });
}

} // namespace Platform::DDraw7
