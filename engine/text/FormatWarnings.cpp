/*
 * Keeps a process-wide set of reported texts behind a mutex; WarnOnce decides under the lock and
 * logs after releasing it.
 */
#include "engine/text/FormatWarnings.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Debug.h"

namespace engine::text::detail {

namespace {

constexpr size_t MaxRemembered = 256;
std::mutex mutex;
std::set<std::string, std::less<>> seen;

}  // namespace

void ForgetWarnings() {
    std::lock_guard lock(mutex);
    seen.clear();
}

void WarnOnce(std::string_view what, std::string_view text, std::string_view message) {
    bool last = false;
    {
        std::lock_guard lock(mutex);
        std::string key(what);
        key += '\n';
        key += text;
        if (seen.size() > MaxRemembered || seen.count(key)) return;
        seen.insert(std::move(key));
        // True only for the insertion that makes 257 entries, one above the limit, so the closing
        // notice is logged once until ForgetWarnings empties the set.
        last = seen.size() > MaxRemembered;
    }
    std::string line(what);
    line += " \"";
    line += text;
    line += "\": ";
    line += message;
    Debug::LogWarning(line);
    if (last) Debug::LogWarning("Too many bad format texts; no further ones are logged");
}

}  // namespace engine::text::detail
