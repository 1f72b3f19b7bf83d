/*
 * Integer scaling and banker's rounding for the library, both done in arithmetic that does not
 * depend on 32-bit overflow or the floating-point rounding mode.
 */
#include "host/vcl/SysUtils.h"

#include <cmath>

namespace kavo::host::vcl {

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // |remainder| < |c| <= 2^31, so doubling it cannot overflow.
    const int64_t absRem = remainder < 0 ? -remainder : remainder;
    const int64_t absDiv = c < 0 ? -int64_t(c) : int64_t(c);
    // C++ division truncates toward zero, so this rounds the quotient outward: 15 / 2 gives
    // quotient 7 and remainder 1, and 2 >= 2 makes it 8; -15 / 2 gives -7 and remainder -1, and
    // the signs differ, so it becomes -8.
    if (2 * absRem >= absDiv)
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient > INT32_MAX || quotient < INT32_MIN)
        return -1;
    return int32_t(quotient);
}

int64_t Round(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    if (fraction > 0.5)
        result = lower + 1;
    else if (fraction == 0.5)
        result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return int64_t(result);
}

} // namespace kavo::host::vcl
