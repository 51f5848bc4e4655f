#pragma once

// The regional decimal symbol that number entry and result text are given.
// Application holds the one value of the process and reads it again on every
// locale change; these functions only say how it is read.

#include <QLocale>
#include <QStringView>

namespace tervalo::platform {

// The first character of a locale's decimal point, decoded from UTF-16; a
// point when the text is empty.
char32_t decimalSymbolOf(QStringView decimalPoint);
char32_t decimalSymbolOf(const QLocale& locale);

} // namespace tervalo::platform
