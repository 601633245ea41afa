#pragma once

namespace engine {

// curl_global_init must run once before any handle exists and is not safe to
// race; everything in engine/net calls this first.
class CurlGlobal {
public:
    // False if libcurl could not start; every transfer then fails cleanly.
    static bool EnsureInitialized();
};

}  // namespace engine
