/*
 * Shortens counts to texts with a unit, one function keeping a decimal and the other cutting to
 * whole units.
 */
#include "app/utils/ZQCConversionUtility.h"

#include "platform/base/StringFormat.h"

std::string ZQCConversionUtility::numberConversion(int32_t count) {
    if (count < 1)
        count = 0;
    if (count < 10000)
        return base::format("%d", count);
    float x = static_cast<float>(count) / 10000.0f;
    // The first decimal, cut and not rounded, decides the form: 20500 is 2.05, its tenths are 0
    // and the text is "2w"; 12345 has tenths 2 and gives "1.2w".
    int tenths = static_cast<int>(x * 10.0f) % 10;
    if (tenths != 0)
        return base::format("%.1fw", static_cast<double>(x));
    return base::format("%dw", static_cast<int>(x));
}

std::string ZQCConversionUtility::numConversion(uint64_t count) {
    if (count < 10000)
        return base::format("%ld", static_cast<long>(count));
    if (count < 10000000)
        return base::format("%ldw", static_cast<long>(count / 10000));
    return base::format("%ldkw", static_cast<long>(count / 10000000));
}
