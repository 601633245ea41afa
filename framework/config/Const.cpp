/*
 * Builds two large constants on their first use and then returns the same objects for the
 * program's life.
 */
#include "framework/config/Const.h"

#include "framework/numbers/Currency.h"

namespace Bootstrap {

const std::string& Const::MAX_CURRENCY_VALUE() {
    static const std::string value = "1" + std::string(372, '0');
    return value;
}

const Utils::Currency& Const::MAX_BIGINTEGER_INT() {
    static const Utils::Currency value(int64_t{2147483647});
    return value;
}

}  // namespace Bootstrap
