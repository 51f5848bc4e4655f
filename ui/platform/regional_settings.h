#pragma once

// Where the user's decimal symbol is kept, and the message that tells of its
// change; one file per platform (regional_settings_posix.cpp,
// regional_settings_windows.cpp), chosen by CMake.

#include <QAbstractNativeEventFilter>

namespace tervalo::platform {

// The first character of the user's decimal symbol: on POSIX that of Qt's
// default locale (LC_ALL, LC_NUMERIC or LANG, or QLocale::setDefault); on
// Windows that of the regional settings (GetLocaleInfoEx, LOCALE_SDECIMAL),
// which a user may set apart from the locale's own.
char32_t userDecimalSymbol();

// Posts QEvent::LocaleChange to the application when a native message says
// that the regional settings changed (WM_SETTINGCHANGE for "intl" on
// Windows). Every message goes on as it came. On POSIX a locale change
// reaches Qt by itself, and no message is looked at.
class RegionalSettingsFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace tervalo::platform
