#include "ui/platform/decimal_symbol.h"

namespace tervalo::platform {

char32_t decimalSymbolOf(QStringView decimalPoint)
{
    if (decimalPoint.isEmpty())
        return U'.';
    const QChar first = decimalPoint.front();
    if (first.isHighSurrogate() && decimalPoint.size() > 1 && decimalPoint[1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, decimalPoint[1]);
    return first.unicode();
}

char32_t decimalSymbolOf(const QLocale& locale)
{
    return decimalSymbolOf(locale.decimalPoint());
}

} // namespace tervalo::platform
