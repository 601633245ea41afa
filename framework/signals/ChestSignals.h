/*
 * Defines the two requests to open a chest, one plain and one for diamonds. Both carry the same
 * payload, so the signal's type alone tells a handler which was asked for.
 */
#pragma once

#include <string>

#include "framework/signals/Signal.h"
#include "framework/signals/SignalPayloads.h"

struct ChestSignals {
    // ChestID is never set: the chest signals carry their TypeID instead.
    class ChestSignalsClassParam : public Signals::SignalClassParam<std::string> {
    public:
        const std::string& ChestID() const { return Param; }

    protected:
        ChestSignalsClassParam() = default;
    };

    struct OpenChestRequest : ChestSignalsClassParam {
        // The braces zero the enumeration, so a default-constructed request names the regular
        // chest (0).
        ChestTypes TypeID{};
        OpenChestRequest() = default;
        explicit OpenChestRequest(ChestTypes typeId) : TypeID(typeId) {}
    };

    struct OpenChestForDiamondsRequest : ChestSignalsClassParam {
        ChestTypes TypeID{};
        OpenChestForDiamondsRequest() = default;
        explicit OpenChestForDiamondsRequest(ChestTypes typeId) : TypeID(typeId) {}
    };
};
