#include "engine/net/CurlGlobal.h"

#include <mutex>

#include <curl/curl.h>

namespace engine {

bool CurlGlobal::EnsureInitialized() {
    static std::once_flag once;
    static bool ok = false;
    // Never cleaned up: transfers may still be finishing on workers at exit.
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

}  // namespace engine
