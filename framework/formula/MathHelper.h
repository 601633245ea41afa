#pragma once

namespace MathParserTK {

class MathHelper {
public:
    // A chance p passes when the engine's uniform value in [0, 1] is below p.
    static bool IsRandom(float p);

    // Despite the name, these are equality tests: the float one within the
    // smallest positive float, which in practice means exactly equal.
    static bool IsResultLessThanZero(float a, float b);
    static bool IsResultLessThanZero(int a, int b);
};

}  // namespace MathParserTK
