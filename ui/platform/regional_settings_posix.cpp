#include "ui/platform/regional_settings.h"

#include "ui/platform/decimal_symbol.h"

#include <QLocale>

namespace tervalo::platform {

char32_t userDecimalSymbol()
{
    return decimalSymbolOf(QLocale());
}

bool RegionalSettingsFilter::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

} // namespace tervalo::platform
