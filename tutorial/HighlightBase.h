#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

// Finds, in the live interface, what a tutorial step points at. Made by
// class name from the step's HighlightType, given its HIghlightData.
class HighlightBase {
public:
    using Rects = std::vector<engine::Handle<engine::RectTransform>>;

    virtual ~HighlightBase() = default;

    std::string Data;

    // Nothing found yet (asked again next frame); an empty list: nothing to
    // point at for the whole step; else the first rect gets the hole and the
    // arrow, a second one the second cut-out.
    virtual std::optional<Rects> Get() = 0;

    // The finder of that class with data; null for an empty or unknown name
    // (only the finders' own registry is searched).
    static std::unique_ptr<HighlightBase> Make(const std::string& className, const std::string& data);
    static bool IsKnown(const std::string& className);
    static std::vector<std::string> Names();
};
