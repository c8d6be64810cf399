// The threads the software device draws with: a pool of workers that share the pieces of one
// job with the calling thread and sleep until the next job comes, and the count of threads to use.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::DDraw7 {

constexpr int MAX_RASTER_THREADS = 8;

// How many threads the software device draws with from its next draw on: 1 draws on the
// calling thread alone; 0 (the default) takes the CPUs the process may run on. Counts are
// bounded to 1..MAX_RASTER_THREADS.
void SetRasterThreads(int count);
// The count in effect; the usable CPUs are counted once, on the first call that needs them.
int RasterThreads();
// The CPUs the calling thread may run on, from its affinity mask (at least 1).
int CountUsableCpus();

class RasterWorkers {
public:
    RasterWorkers() = default;
    // Joins the workers.
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // Calls task(i) once for each i in 0..count-1 on threads threads in all (the calling thread
    // and threads - 1 workers, started when first needed) and returns when every call has
    // returned. The calls may run at the same time and in any order.
    template <class Task>
    void Run(const int threads, const int count, Task& task)
    {
        RunPieces(threads, count, [](void* context, const int i) { (*static_cast<Task*>(context))(i); }, &task);
    }

private:
    using Piece = void (*)(void* context, int i);

    void RunPieces(int threads, int count, Piece piece, void* context);
    void Resize(int workers);
    void Work();
    void TakePieces();

    std::mutex myMutex;
    std::condition_variable myWake;     // a job is open, or the workers are to quit
    std::condition_variable myFinished; // the last worker in the job left it
    std::vector<std::thread> myThreads;
    // Changed and read under the mutex, but for the piece counter.
    bool myQuit = false;
    uint64_t myJob = 0;                 // counts the jobs, so that none is joined twice
    bool myOpen = false;                // workers may join the job
    int myActive = 0;                   // workers inside the job
    Piece myPiece = nullptr;
    void* myContext = nullptr;
    int myCount = 0;
    std::atomic<int> myNext{0};         // the next piece to take
};

} // namespace Platform::DDraw7
