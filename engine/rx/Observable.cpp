/*
 * Hands stream callbacks over to the main thread and unheard stream errors to the log, outside the
 * template header.
 */
#include "engine/rx/Observable.h"

#include "engine/core/Debug.h"
#include "engine/core/Threads.h"

namespace engine::detail {

void PostToMainThread(std::function<void()> action) {
    MainThread::Post(std::move(action));
}

void LogUnhandledError(const StreamError& error) {
    Debug::LogError("Unhandled error in a stream: " + error.Message);
}

}  // namespace engine::detail
