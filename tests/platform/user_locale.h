#pragma once

// A test's change of the user's decimal symbol where the platform keeps it:
// Qt's default locale on POSIX, the Region settings (the user's registry) on
// Windows, whose every program in the same wine prefix then sees it. One
// file per platform.

#include <QLocale>

namespace tervalo::test {

// Gives the user the locale's decimal symbol, then tells the application as
// the system does, with QEvent::LocaleChange.
void announceUserLocale(const QLocale& locale);

} // namespace tervalo::test
