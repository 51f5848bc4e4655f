#include "ui/platform/regional_settings.h"

#include "ui/platform/decimal_symbol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include <windows.h>

#include <cwchar>

namespace tervalo::platform {

char32_t userDecimalSymbol()
{
    // At most three characters and the terminating null.
    wchar_t symbol[4] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 4);
    if (length <= 0)
        return decimalSymbolOf(QLocale::system());
    return decimalSymbolOf(QStringView(reinterpret_cast<const char16_t*>(symbol), length - 1));
}

bool RegionalSettingsFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // Sent to every top-level window when the Region settings change; the
    // text names the section, "intl" for the numbers' and dates' formats.
    if (msg->message == WM_SETTINGCHANGE && msg->lParam
        && std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QCoreApplication::postEvent(application, new QEvent(QEvent::LocaleChange));
    }
    return false;
}

} // namespace tervalo::platform
