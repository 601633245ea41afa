/*
 * Silences the engine's stderr log and compares two state texts, aborting with an excerpt of both
 * around the first difference.
 */
#include "fuzz/support/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Debug.h"

namespace fuzz {

void Quiet() { engine::Debug::SetStderrEnabled(false); }

void ExpectUnchanged(const std::string& before, const std::string& after, std::string_view what) {
    if (before == after) return;
    const std::size_t at =
        static_cast<std::size_t>(std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin());
    // Starts 40 bytes ahead of the difference for context: 100 gives 60, while 10 gives 0 because
    // the unsigned subtraction would wrap.
    const std::size_t from = at > 40 ? at - 40 : 0;
    std::fprintf(stderr, "%.*s changed although the input was refused (first difference at %zu)\n  before: %s\n  after:  %s\n",
                 static_cast<int>(what.size()), what.data(), at, before.substr(from, 120).c_str(),
                 after.substr(std::min(from, after.size()), 120).c_str());
    std::abort();
}

}  // namespace fuzz
