#pragma once

// A rule that runs once per counted game second.
class IOneSecondTickRule {
public:
    virtual ~IOneSecondTickRule() = default;
    virtual void SecondPassed() = 0;
};
