#include "test_main.h"

#include "fixed_translator.h"
#include "modal_box_probe.h"
#include "ui/platform/warning_box.h"

#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyleFactory>

using tervalo::platform::showWarning;
using tervalo::platform::WarningAnswer;

namespace {

const QString Incomplete = QStringLiteral("Niste definirali sve potrebne parametre za izračun.");

// A style that asks for a given desktop's order of dialog buttons.
class ButtonLayoutStyle : public QProxyStyle {
public:
    explicit ButtonLayoutStyle(QDialogButtonBox::ButtonLayout layout)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_layout(layout)
    {
    }

    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return m_layout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QDialogButtonBox::ButtonLayout m_layout;
};

} // namespace

class MessageDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::installTranslator(&m_translator);
        // An active window off the middle of the screen: the warning is
        // centred on the screen, not on it.
        m_window.setGeometry(20, 20, 200, 120);
        m_window.show();
        m_window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &m_window);
    }

    void warning_data()
    {
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("incomplete input") << Incomplete;
        QTest::newRow("markup stays text") << QStringLiteral("<b>1</b> & <i>2</i>");
        // clang-format on
    }

    void warning()
    {
        QFETCH(QString, message);
        WarningAnswer answer = WarningAnswer::Cancel;
        const SeenBox box = probeModalBox([&] { answer = showWarning(message); }, pressKey(Qt::Key_Return));
        QVERIFY(box.seen);
        QVERIFY(box.active);
        QVERIFY(box.closed);
        QVERIFY(box.modal);
        QVERIFY(!box.hasParent);
        QCOMPARE(box.caption, "Warning");
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.labelText, message);
        QCOMPARE(box.labelFormat, Qt::PlainText);
        QCOMPARE(box.buttons, (QStringList { "OK", "Cancel" }));
        QCOMPARE(box.defaultButton, "OK");
        QCOMPARE(box.focused, "OK");
        QCOMPARE(box.escapeButton, "Cancel");
        QVERIFY2(isCentred(box), centring(box).constData());
        QCOMPARE(answer, WarningAnswer::Ok);
        // The window that was active before gets the focus back.
        QTRY_COMPARE(QApplication::activeWindow(), &m_window);
    }

    void buttonOrderOnEveryDesktop_data()
    {
        QTest::addColumn<int>("layout");
        // clang-format off
        QTest::newRow("Windows") << int(QDialogButtonBox::WinLayout);
        QTest::newRow("macOS") << int(QDialogButtonBox::MacLayout);
        QTest::newRow("KDE") << int(QDialogButtonBox::KdeLayout);
        QTest::newRow("GNOME") << int(QDialogButtonBox::GnomeLayout);
        QTest::newRow("Android") << int(QDialogButtonBox::AndroidLayout);
        // clang-format on
    }

    void buttonOrderOnEveryDesktop()
    {
        QFETCH(int, layout);
        const QString previousStyle = QApplication::style()->name();
        QApplication::setStyle(new ButtonLayoutStyle(QDialogButtonBox::ButtonLayout(layout)));
        const SeenBox box = probeModalBox([] { showWarning(Incomplete); }, pressKey(Qt::Key_Return));
        QApplication::setStyle(previousStyle);
        QVERIFY(box.seen);
        QCOMPARE(box.buttons, (QStringList { "OK", "Cancel" }));
    }

    void answers_data()
    {
        QTest::addColumn<std::function<void(QMessageBox*)>>("closeBox");
        QTest::addColumn<WarningAnswer>("answer");
        // clang-format off
        QTest::newRow("Enter") << pressKey(Qt::Key_Enter) << WarningAnswer::Ok;
        QTest::newRow("Return") << pressKey(Qt::Key_Return) << WarningAnswer::Ok;
        QTest::newRow("Space on OK") << pressKey(Qt::Key_Space) << WarningAnswer::Ok;
        QTest::newRow("OK clicked") << clickButton(QStringLiteral("OK")) << WarningAnswer::Ok;
        QTest::newRow("Esc") << pressKey(Qt::Key_Escape) << WarningAnswer::Cancel;
        QTest::newRow("Cancel clicked") << clickButton(QStringLiteral("Cancel")) << WarningAnswer::Cancel;
        QTest::newRow("close box") << closeWindow() << WarningAnswer::Cancel;
        // clang-format on
    }

    void answers()
    {
        QFETCH(std::function<void(QMessageBox*)>, closeBox);
        QFETCH(WarningAnswer, answer);
        WarningAnswer answered = answer == WarningAnswer::Ok ? WarningAnswer::Cancel : WarningAnswer::Ok;
        const SeenBox box = probeModalBox([&] { answered = showWarning(Incomplete); }, closeBox);
        QVERIFY(box.seen);
        QVERIFY(box.closed);
        QCOMPARE(answered, answer);
    }

private:
    CroatianButtonTexts m_translator;
    QWidget m_window;
};

TERVALO_PLATFORM_TEST_MAIN(MessageDialogTest)
#include "warning_box_test.moc"
