// The profile loader on plain profile text: a local save of an old install,
// or the copy the server hands back. A refused text changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/Profile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    fuzz::SetUpProfile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::LoadProfileChecked(std::string(fuzz::Text(data, size)));
    return 0;
}
