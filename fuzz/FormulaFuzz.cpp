// Formulas of the game data: conversion to postfix and evaluation, with and
// without inventory names. A faulty formula must come back as an error, and a
// row's cached postfix form must give what its first reading gave.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "framework/formula/IInventoryCounts.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/formula/MathParser.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Every name counts something, the same each time it is asked.
class Counts final : public MathParserTK::IInventoryCounts {
public:
    float GetCountOf(const std::string& id) override { return static_cast<float>(std::hash<std::string>()(id) % 1000); }
};

struct Row {
    std::string ResultType;
    std::string RpnFormula;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view formula = fuzz::Text(data, size);
    MathParserTK::MathParser plain;
    auto rpn = plain.GetRpn(formula);
    if (rpn.Succeeded()) plain.Calculate(rpn.Value);
    plain.Parse(formula, true);
    // Postfix text from outside: the cached form is stored with the game data.
    MathParserTK::MathParser postfix;
    postfix.ParseRpn(formula, true);

    Counts counts;
    MathParserTK::KeeperMathParser keeper(counts);
    Row row{std::string(formula), {}};
    const auto first = keeper.GetResultForEffect(row);
    // The second reading goes through what the first cached (nothing, when the
    // conversion failed) and must come out the same.
    const auto again = keeper.GetResultForEffect(row);
    if (first.Succeeded() != again.Succeeded() ||
        (first.Succeeded() && std::memcmp(&first.Value, &again.Value, sizeof first.Value) != 0))
        fail("a formula read from its cached postfix form gave another result");
    return 0;
}
