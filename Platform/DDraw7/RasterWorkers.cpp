// The software device's worker pool and its thread count.
#include "Platform/DDraw7/RasterWorkers.h"
#include <algorithm>
#include <chrono>

namespace Platform::DDraw7 {

namespace {

// How long a worker looks out for another job before it sleeps.
constexpr std::chrono::microseconds LOOK_OUT{200};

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
    const int machine = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(machine, 1, MAX_RASTER_THREADS);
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
        // A draw's jobs follow each other closely: a worker looks out for the next one a little
        // while before it sleeps, since waking a sleeping thread takes longer than many a job.
        const auto until = std::chrono::steady_clock::now() + LOOK_OUT;
        while (myJob.load(std::memory_order_relaxed) == joined && !myQuit.load(std::memory_order_relaxed) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        {
            std::unique_lock lock(myMutex);
            if (myJob == joined)
                myWake.wait(lock, [&] { return myQuit || (myOpen && myJob != joined); });
            if (myQuit)
                return;
            const bool open = myOpen;
            joined = myJob;
            // A job closed before the worker came: it looks out for the next.
            if (!open)
                continue;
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
    myWake.notify_all();
    TakePieces();
    // Every piece is taken: workers that come now would find nothing, and those inside the
    // job are finishing theirs, which the caller too looks out for a while before it sleeps.
    {
        const std::lock_guard lock(myMutex);
        myOpen = false;
    }
    const auto until = std::chrono::steady_clock::now() + LOOK_OUT;
    while (myActive.load(std::memory_order_acquire) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    std::unique_lock lock(myMutex);
    myFinished.wait(lock, [&] { return myActive == 0; });
}

} // namespace Platform::DDraw7
