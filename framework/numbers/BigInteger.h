#pragma once

// Slow to compile: include only where a Currency's exact value is needed.
#include <boost/multiprecision/cpp_int.hpp>

namespace Utils {

using BigInteger = boost::multiprecision::cpp_int;

}  // namespace Utils
