#include "tests/platform/user_locale.h"

#include <QCoreApplication>
#include <QEvent>

#include <windows.h>

namespace tervalo::test {

void announceUserLocale(const QLocale& locale)
{
    const QString symbol = locale.decimalPoint();
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, reinterpret_cast<const wchar_t*>(symbol.utf16()));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

} // namespace tervalo::test
