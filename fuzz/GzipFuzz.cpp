// Gzip bodies of the backend (the downloaded profile). A stream either
// unpacks within the cap or is refused; what unpacks packs and unpacks back
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/crypto/Gzip.h"
#include "fuzz/support/FuzzSupport.h"

namespace {
constexpr std::size_t cap = 1u << 20;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    auto unpacked = engine::Gzip::Decompress(engine::ByteView(data, size), cap, &error);
    if (!unpacked) {
        if (error.empty()) {
            std::fprintf(stderr, "a refused gzip stream came without a reason\n");
            std::abort();
        }
        return 0;
    }
    if (unpacked->size() > cap) {
        std::fprintf(stderr, "gzip unpacked %zu bytes past its cap\n", unpacked->size());
        std::abort();
    }
    auto packed = engine::Gzip::Compress(*unpacked);
    auto again = packed ? engine::Gzip::Decompress(*packed, cap) : std::nullopt;
    if (!again || *again != *unpacked) {
        std::fprintf(stderr, "unpacked bytes did not survive packing and unpacking\n");
        std::abort();
    }
    return 0;
}
