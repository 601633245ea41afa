// The game-data loader: keepers.json text as a download or a modded install
// could hand it over. A refused text leaves every keeper as it was; a read
// one is undone before the next input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/keepers/Model.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/Keepers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    fuzz::RestoreKeepers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string before = fuzz::KeepersState();
    std::string error;
    if (Model::ReadKeepers(fuzz::Text(data, size), "fuzz input", error)) {
        fuzz::RestoreKeepers();
        return 0;
    }
    fuzz::ExpectUnchanged(before, fuzz::KeepersState(), "the keepers");
    return 0;
}
