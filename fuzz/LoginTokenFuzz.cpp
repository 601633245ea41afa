// The login token as the backend hands it over: the claims of its payload
// are read (not verified) whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "persistence/backend_client/Jwt.h"
#include "persistence/backend_client/LoginToken.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    TesselClientApi::Nimbrel::Helper::Jwt jwt(text);
    (void)jwt["role"];
    TesselClientApi::Nimbrel::LoginToken token("{}", text);
    (void)token;
    return 0;
}
