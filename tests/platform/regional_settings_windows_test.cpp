#include "test_main.h"

#include "ui/platform/regional_settings.h"

#include <QWidget>

#include <windows.h>

using tervalo::platform::Application;
using tervalo::platform::userDecimalSymbol;

namespace {

// The user's decimal symbol as Region in the Control Panel sets it: in the
// user's registry, which GetLocaleInfoEx reads over the locale's own.
void setRegionalDecimal(const wchar_t* symbol)
{
    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol));
}

// The message as Region in the Control Panel sends it, to every top-level
// window of every program.
void announce(const wchar_t* section)
{
    DWORD_PTR answer = 0;
    QVERIFY(SendMessageTimeoutW(
        HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(section), SMTO_ABORTIFHUNG, 5000, &answer));
    // The change it posts.
    QCoreApplication::sendPostedEvents();
}

} // namespace

class RegionalSettingsTest : public QObject {
    Q_OBJECT

    wchar_t m_original[4] = {};

private slots:
    void initTestCase() { QVERIFY(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, m_original, 4) > 0); }

    void cleanupTestCase() { setRegionalDecimal(m_original); }

    void readFromTheRegionalSettings_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<uint>("expected");
        QTest::newRow("comma") << QStringLiteral(",") << uint(U',');
        QTest::newRow("point") << QStringLiteral(".") << uint(U'.');
        QTest::newRow("Arabic separator") << QStringLiteral("\u066B") << uint(U'\u066B');
        QTest::newRow("first of two") << QStringLiteral(",.") << uint(U',');
    }

    void readFromTheRegionalSettings()
    {
        QFETCH(QString, symbol);
        QFETCH(uint, expected);
        setRegionalDecimal(reinterpret_cast<const wchar_t*>(symbol.utf16()));
        QCOMPARE(uint(userDecimalSymbol()), expected);
    }

    // The window reads the symbol from the application, which reads it again
    // when Windows says the Region settings changed, and not before.
    void readAgainWhenWindowsAnnouncesTheChange()
    {
        Application* application = Application::instance();
        // A window of the program's for the message to reach, as the window's.
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        setRegionalDecimal(L".");
        announce(L"intl");
        QCOMPARE(uint(application->decimalSymbol()), uint(U'.'));

        setRegionalDecimal(L",");
        QCOMPARE(uint(application->decimalSymbol()), uint(U'.'));
        // Other settings' changes are not the numbers'.
        announce(L"Environment");
        announce(nullptr);
        QCOMPARE(uint(application->decimalSymbol()), uint(U'.'));
        announce(L"intl");
        QCOMPARE(uint(application->decimalSymbol()), uint(U','));
    }
};

TERVALO_PLATFORM_TEST_MAIN(RegionalSettingsTest)
#include "regional_settings_windows_test.moc"
