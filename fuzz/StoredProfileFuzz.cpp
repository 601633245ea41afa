// The profile loader on the stored form: what the preferences hold under
// the profile key. Each input is tried twice: sealed as the game stores a
// profile (so the plain text behind it is what varies), and as a stored
// value that was tampered with or cut short.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/Profile.h"
#include "persistence/save/DataManager.h"
#include "persistence/save/ExtensionsEncrypt.h"

namespace {

const engine::Bytes& key() {
    static const engine::Bytes built = [] {
        Data::DataManager::SetKeySource("com.brambleholt.fuzz");
        return Data::DataManager::InitializeKey(16);
    }();
    return built;
}

void loadStored(const std::string& stored) {
    const std::optional<std::string> text = Data::DataManager::Decode(stored);
    if (text && !text->empty()) fuzz::LoadProfileChecked(*text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    fuzz::SetUpProfile();
    key();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input(fuzz::Text(data, size));
    const std::string sealed = Utils::Misc::ExtensionsEncrypt::EncryptAes(input, key());
    if (!sealed.empty()) {
        // What was sealed must open to the same text.
        const std::optional<std::string> opened = Utils::Misc::ExtensionsEncrypt::DecryptAes(sealed, key());
        if (!opened || *opened != input) {
            std::fprintf(stderr, "a sealed profile did not open to its own text\n");
            std::abort();
        }
        loadStored(sealed);
    }
    loadStored(input);
    return 0;
}
