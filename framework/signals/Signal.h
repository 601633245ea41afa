#pragma once

#include <utility>

// A payload the signal hands over as its `Param`; lets generic code (GetStream)
// read the parameter of any one-parameter signal.
template <typename T>
class ISignalClassParam {
public:
    virtual ~ISignalClassParam() = default;
    virtual const T& GetParam() const = 0;
};

namespace Signals {

// Base of the game's signal classes. It carries nothing; derived classes hold
// their payload in public fields, set by a constructor in field order. Its
// constructor stays public so payload-free signals remain aggregates (`S{}`).
class Signal {};

template <typename T>
class SignalClassParam : public Signal, public ISignalClassParam<T> {
public:
    T Param{};

    const T& GetParam() const override { return Param; }

protected:
    SignalClassParam() = default;
    explicit SignalClassParam(T param) : Param(std::move(param)) {}
};

template <typename T1, typename T2>
class SignalTwoClassParams : public Signal {
public:
    T1 Param{};
    T2 Param1{};

protected:
    SignalTwoClassParams() = default;
    SignalTwoClassParams(T1 param, T2 param1) : Param(std::move(param)), Param1(std::move(param1)) {}
};

}  // namespace Signals
