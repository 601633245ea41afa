// Formulas of the game data: conversion to postfix and evaluation, with and
// without inventory names. A faulty formula must come back as an error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/formula/KeeperMathParser.h"
#include "framework/formula/MathParser.h"
#include "fuzz/support/FuzzSupport.h"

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
    // Postfix text from outside: the cached form is stored in the game data.
    MathParserTK::MathParser postfix;
    postfix.ParseRpn(formula, true);
    MathParserTK::KeeperMathParser keeper;
    keeper.Parse(formula, true);
    return 0;
}
