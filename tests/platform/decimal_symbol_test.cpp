#include "test_main.h"

#include "ui/platform/decimal_symbol.h"

using tervalo::platform::Application;
using tervalo::platform::decimalSymbolOf;

class DecimalSymbolTest : public QObject {
    Q_OBJECT

private slots:
    void fromText_data()
    {
        QTest::addColumn<QString>("decimalPoint");
        QTest::addColumn<uint>("symbol");
        // clang-format off
        QTest::newRow("point") << "." << uint(U'.');
        QTest::newRow("comma") << "," << uint(U',');
        QTest::newRow("empty gives a point") << "" << uint(U'.');
        QTest::newRow("first of two") << ",." << uint(U',');
        QTest::newRow("Arabic separator") << QStringLiteral("\u066B") << uint(U'\u066B');
        QTest::newRow("surrogate pair") << QStringLiteral("\U0001D7CE,") << uint(U'\U0001D7CE');
        // clang-format on
    }

    void fromText()
    {
        QFETCH(QString, decimalPoint);
        QFETCH(uint, symbol);
        QCOMPARE(uint(decimalSymbolOf(decimalPoint)), symbol);
    }

    void fromLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<uint>("symbol");
        // clang-format off
        QTest::newRow("C") << QLocale::c() << uint(U'.');
        QTest::newRow("hr_HR") << QLocale(QLocale::Croatian, QLocale::Croatia) << uint(U',');
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << uint(U',');
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << uint(U'.');
        // clang-format on
    }

    void fromLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(uint, symbol);
        QCOMPARE(uint(decimalSymbolOf(locale)), symbol);
    }

    // CTest runs this once under LC_ALL=hr_HR.UTF-8 and once under en_US.
    void readAtStartUpFromTheUsersLocale()
    {
        const QString expected = qEnvironmentVariable("TERVALO_TEST_START_SYMBOL");
        if (expected.isEmpty())
            QSKIP("run by CTest, which sets the locale and TERVALO_TEST_START_SYMBOL");
        QCOMPARE(uint(Application::instance()->decimalSymbol()), uint(expected.at(0).unicode()));
    }

    void readAgainOnLocaleChange()
    {
        Application* application = Application::instance();
        const QLocale original;

        QEvent change(QEvent::LocaleChange);
        QLocale::setDefault(QLocale::c());
        QCoreApplication::sendEvent(application, &change);
        QCOMPARE(uint(application->decimalSymbol()), uint(U'.'));

        // Read on the announcement, not before.
        QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
        QCOMPARE(uint(application->decimalSymbol()), uint(U'.'));
        QCoreApplication::sendEvent(application, &change);
        QCOMPARE(uint(application->decimalSymbol()), uint(U','));

        // A posted change counts as well, once it is delivered.
        QLocale::setDefault(QLocale::c());
        QCoreApplication::postEvent(application, new QEvent(QEvent::LocaleChange));
        QCOMPARE(uint(application->decimalSymbol()), uint(U','));
        QCoreApplication::processEvents();
        QCOMPARE(uint(application->decimalSymbol()), uint(U'.'));

        QLocale::setDefault(original);
    }
};

TERVALO_PLATFORM_TEST_MAIN(DecimalSymbolTest)
#include "decimal_symbol_test.moc"
