#pragma once

#include <chrono>
#include <string_view>

namespace engine {

// Whether a host answers at all: a TCP connection opens within the time-out.
// Nothing is sent over it; reachable says nothing about the service behind it.
class Reachability {
public:
    // hostOrUrl: an http(s) address (its port, or the scheme's default), or
    // "host" / "host:port" (443 when no port is given).
    static bool IsReachable(std::string_view hostOrUrl, std::chrono::milliseconds timeout = std::chrono::seconds(5));
};

}  // namespace engine
