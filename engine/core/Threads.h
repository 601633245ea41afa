#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread when the frame loop drains it.
class MainThread {
public:
    // Marks the calling thread as the main thread (the frame loop does this at start).
    static void BindToCurrentThread();
    static bool IsMainThread();
    static void Post(std::function<void()> action);
    // Runs everything posted before the call; work posted while draining waits for the next drain.
    static std::size_t Drain();
    static std::size_t PendingCount();
    // Drops pending work (tests, shutdown).
    static void Clear();
};

namespace detail {
[[noreturn]] void MainThreadViolation(const char* what);
}  // namespace detail

// Main-thread-only services check their caller in debug builds: a call from
// another thread is a fault that would otherwise show only as rare corruption.
inline void AssertMainThread([[maybe_unused]] const char* what) {
#ifndef NDEBUG
    if (!MainThread::IsMainThread()) detail::MainThreadViolation(what);
#endif
}

// A small fixed pool of worker threads. Jobs must not touch game state; they
// hand results back with MainThread::Post (RunThen does that for them).
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Run(std::function<void()> job);
    // Ahead of every job queued by Run; urgent jobs keep their own order.
    void RunFirst(std::function<void()> job);

    // Runs job on a worker and delivers its result to onResult on the main thread.
    template <typename Job, typename OnResult>
    void RunThen(Job job, OnResult onResult) {
        Run([job = std::move(job), onResult = std::move(onResult)]() mutable {
            auto shared = std::make_shared<decltype(job())>(job());
            MainThread::Post([onResult = std::move(onResult), shared]() mutable { onResult(std::move(*shared)); });
        });
    }

    // Blocks until every queued and running job has finished.
    void WaitIdle();
    std::size_t ThreadCount() const { return threads_.size(); }

    // The process-wide pool.
    static WorkerPool& Shared();

private:
    void WorkerLoop();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::size_t running_ = 0;
    std::size_t urgent_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
