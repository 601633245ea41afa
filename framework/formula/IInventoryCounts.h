#pragma once

#include <string>

namespace MathParserTK {

// What a formula reads of the inventory: the count of an id, 0 for an id the
// inventory lacks. The inventory bridge implements it; tests use a fake.
class IInventoryCounts {
public:
    virtual ~IInventoryCounts() = default;
    virtual float GetCountOf(const std::string& id) = 0;
};

}  // namespace MathParserTK
