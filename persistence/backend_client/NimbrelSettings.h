#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace TesselClientApi::Nimbrel {

// Everything the client needs to know about its backend; nothing is built in.
struct NimbrelSettings {
    // The service-discovery document's address (https, or loopback for local play).
    std::string ConfigurationUrl;
    std::chrono::milliseconds Timeout{100'000};
    int MaxRedirects = 50;
    // Threads that run the asynchronous calls; requests beyond this wait their turn.
    std::size_t WorkerThreads = 4;
};

}  // namespace TesselClientApi::Nimbrel
