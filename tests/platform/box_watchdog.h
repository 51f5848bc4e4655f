#pragma once

// Closes a box that no test waits for and fails the running test with the
// box's text. Without it, a mistake that opens a modal box leaves the test
// waiting in the box's own loop until CTest gives up on the program. A box
// is waited for while an ExpectedBoxes lives (BoxRecorder and probeModalBox
// hold one); a message box a waiting test has not closed after a few seconds
// fails its test the same way.
//
//     QApplication application(argc, argv);
//     tervalo::test::BoxWatchdog watchdog;
//     ...
//     return watchdog.failOutsideTests(QTest::qExec(&test, argc, argv));

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace tervalo::test {

inline int& boxWaiters()
{
    static int waiters = 0;
    return waiters;
}

// While one lives, the test looks at the message boxes that open and closes them.
class ExpectedBoxes {
public:
    ExpectedBoxes() { ++boxWaiters(); }
    ~ExpectedBoxes() { --boxWaiters(); }
    ExpectedBoxes(const ExpectedBoxes&) = delete;
    ExpectedBoxes& operator=(const ExpectedBoxes&) = delete;
};

class BoxWatchdog : public QObject {
public:
    // The timer fires in whichever loop runs, a modal box's included.
    static constexpr int TickMs = 100;
    // A box that no test waits for: any dialog or modal window while no test
    // waits, and one that is no message box while one does.
    static constexpr int UnexpectedMs = 500;
    // A message box that a waiting test has not closed; the probe takes up
    // to 4 s to look at one and close it.
    static constexpr int StuckMs = 6000;

    BoxWatchdog()
    {
        m_clock.start();
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
        m_timer.start();
    }

    // The exit status of main: a box closed while no test function ran fails
    // the program, as one closed inside a test function fails that test.
    int failOutsideTests(int status) const { return status == 0 && m_outsideTests > 0 ? 1 : status; }

private:
    struct OpenBox {
        QPointer<QWidget> box;
        qint64 since;
    };

    static bool isBox(const QWidget* widget)
    {
        return widget->isVisible() && (qobject_cast<const QDialog*>(widget) || widget->isModal());
    }

    static QString describe(QWidget* box)
    {
        QString text
            = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(box->metaObject()->className()), box->windowTitle());
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            text += QStringLiteral(": ") + message->text();
            if (!message->informativeText().isEmpty())
                text += QLatin1Char(' ') + message->informativeText();
        } else {
            for (const QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    text += QStringLiteral(": ") + label->text();
        }
        return text;
    }

    // The test function and data row that is running, empty outside one.
    static QByteArray runningTest()
    {
        const char* function = QTest::currentTestFunction();
        if (!function)
            return {};
        const char* tag = QTest::currentDataTag();
        return QByteArray(function) + '(' + (tag ? tag : "") + ')';
    }

    void check()
    {
        const qint64 now = m_clock.elapsed();
        std::erase_if(m_open, [](const OpenBox& open) { return !open.box || !open.box->isVisible(); });
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (isBox(widget) && std::none_of(m_open.begin(), m_open.end(), [widget](const OpenBox& open) {
                    return open.box == widget;
                }))
                m_open.push_back({ widget, now });
        }
        // The newest first: it runs the innermost loop.
        const std::vector<OpenBox> open(m_open.rbegin(), m_open.rend());
        for (const OpenBox& entry : open) {
            if (!entry.box || !entry.box->isVisible())
                continue;
            const bool waited = boxWaiters() > 0 && qobject_cast<QMessageBox*>(entry.box.data());
            // Once a box has failed this test, unexpected ones after it are closed at once.
            const bool failedAlready = !m_failedTest.isEmpty() && m_failedTest == runningTest();
            if (now - entry.since < (waited ? StuckMs : failedAlready ? 0 : UnexpectedMs))
                continue;
            close(entry.box.data(), now - entry.since, waited);
        }
    }

    void close(QWidget* box, qint64 openFor, bool waited)
    {
        const QString message = QStringLiteral("Closed by the test support after %1 ms, %2: %3")
                                    .arg(openFor)
                                    .arg(waited ? QStringLiteral("a box the test waited for but left open")
                                                : QStringLiteral("a box that no test expected"))
                                    .arg(describe(box));
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->done(QDialog::Rejected);
        else
            box->close();
        m_failedTest = runningTest();
        if (m_failedTest.isEmpty()) {
            ++m_outsideTests;
            qCritical("%s", qPrintable(message));
        } else {
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        }
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::vector<OpenBox> m_open;
    QByteArray m_failedTest;
    int m_outsideTests = 0;
};

} // namespace tervalo::test

// QTEST_MAIN of a widget test, with the watchdog.
#define TERVALO_WATCHED_TEST_MAIN(TestClass)                                                                           \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QApplication application(argc, argv);                                                                          \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                               \
        tervalo::test::BoxWatchdog watchdog;                                                                           \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return watchdog.failOutsideTests(QTest::qExec(&test, argc, argv));                                             \
    }
