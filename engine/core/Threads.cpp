/*
 * Moves work between threads in two ways: a locked queue that any thread posts to and the main
 * thread empties, and a pool of workers sharing one job queue under one mutex. In both, user code
 * runs with the lock released, so an action or job may queue more work. An exception thrown by it
 * is logged and the thread carries on.
 */
#include "engine/core/Threads.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct MainQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
    // Starts as whichever thread touches the queue first, until BindToCurrentThread sets it.
    // Atomic because IsMainThread reads it without the mutex.
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

MainQueue& mainQueue() {
    // Never destroyed: a worker or destructor may post while the process exits.
    static MainQueue* q = new MainQueue();
    return *q;
}

}  // namespace

namespace detail {
void MainThreadViolation(const char* what) {
    std::fprintf(stderr, "fatal: %s called off the main thread\n", what);
    std::abort();
}
}  // namespace detail

void MainThread::BindToCurrentThread() { mainQueue().mainThread = std::this_thread::get_id(); }
bool MainThread::IsMainThread() { return mainQueue().mainThread.load() == std::this_thread::get_id(); }

void MainThread::Post(std::function<void()> action) {
    auto& q = mainQueue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

std::size_t MainThread::Drain() {
    auto& q = mainQueue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        // Swapping lets an action call Post without deadlocking on the mutex; what it posts lands
        // in the emptied queue, not in this batch.
        batch.swap(q.actions);
    }
    // One failing action must not drop the rest of the batch.
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Main-thread action failed: ") + e.what());
        } catch (...) {
            Debug::LogError("Main-thread action failed with an unknown exception");
        }
    }
    return batch.size();
}

std::size_t MainThread::PendingCount() {
    auto& q = mainQueue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

void MainThread::Clear() {
    auto& q = mainQueue();
    std::lock_guard lock(q.mutex);
    q.actions.clear();
}

WorkerPool::WorkerPool(std::size_t threads) {
    // hardware_concurrency may return 0 when it cannot tell, which clamps to 2; 6 gives 3 and 16
    // gives 4.
    if (threads == 0) threads = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 2, 4);
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so a worker between testing its condition and going to sleep cannot
        // miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::RunFirst(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // Urgent jobs fill the first urgent_ places: with u1, a, b queued and urgent_ at 1, u2
        // goes in at index 1, giving u1, u2, a, b.
        jobs_.insert(jobs_.begin() + static_cast<std::ptrdiff_t>(urgent_++), std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    // A job must not wait on its own pool: it counts in running_, so the wait would never end.
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void WorkerPool::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Finish queued work before stopping so no result is silently lost.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (urgent_ > 0) --urgent_;
            // Counted under the same lock as the pop, so WaitIdle never sees an empty queue while
            // a taken job is still uncounted.
            ++running_;
        }
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Worker job failed: ") + e.what());
        } catch (...) {
            Debug::LogError("Worker job failed with an unknown exception");
        }
        {
            std::lock_guard lock(mutex_);
            --running_;
            if (jobs_.empty() && running_ == 0) idle_.notify_all();
        }
    }
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

}  // namespace engine
