#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A text or binary file from the resources folder, as read (no decoding).
class TextAsset {
public:
    std::string Name;  // file name without its extension
    std::string Path;  // resource path, without extension
    std::string Text;  // the bytes as text (UTF-8 as written)

    const std::vector<uint8_t>& Bytes() const;

private:
    mutable std::vector<uint8_t> bytes_;
};

}  // namespace engine
