#include "tests/platform/user_locale.h"

#include <QCoreApplication>
#include <QEvent>

namespace tervalo::test {

void announceUserLocale(const QLocale& locale)
{
    QLocale::setDefault(locale);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

} // namespace tervalo::test
