// Medium completion and list changes on a bare list: what the text, the
// selection and the position become, and how many changes each key raises.

#include "ui/list_events.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class ListEventsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QComboBox> m_list;
    int m_changes = 0;

    void makeList(tervalo::ui::Completion completion)
    {
        m_list = std::make_unique<QComboBox>();
        m_list->setEditable(true);
        m_list->setInsertPolicy(QComboBox::NoInsert);
        m_list->setCompleter(nullptr);
        m_list->addItems({ "Zrak", "Zemni plin", "Metan", "Propan", "Butan" });
        m_list->setCurrentIndex(-1);
        m_list->setEditText(QStringLiteral("Odaberite medij"));
        new tervalo::ui::ListEvents(m_list.get(), completion, [this] { ++m_changes; });
        m_changes = 0;
        m_list->show();
        m_list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_list.get()));
        m_list->lineEdit()->selectAll();
    }

private slots:
    void cleanup() { m_list.reset(); }

    void completion_data()
    {
        QTest::addColumn<QString>("keys"); // '<' is Backspace
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("changes");
        // clang-format off
        QTest::newRow("z") << "z" << "zrak" << "rak" << 0 << 1;
        QTest::newRow("zr: same row, no second change") << "zr" << "zrak" << "ak" << 0 << 1;
        QTest::newRow("ze: the next row") << "ze" << "zemni plin" << "mni plin" << 1 << 2;
        QTest::newRow("user's case kept") << "ZEMNI P" << "ZEMNI Plin" << "lin" << 1 << 2;
        QTest::newRow("whole label") << "butan" << "butan" << "" << 4 << 1;
        QTest::newRow("no row: typed") << "zx" << "zx" << "" << -1 << 2;
        QTest::newRow("no row at all") << "q" << "q" << "" << -1 << 1;
        QTest::newRow("Backspace deletes the selection") << "m<" << "m" << "" << -1 << 2;
        QTest::newRow("Backspace, then the row again") << "m<e" << "metan" << "tan" << 2 << 3;
        QTest::newRow("Backspace in an empty list") << "q<<<" << "" << "" << -1 << 4;
        // clang-format on
    }

    void completion()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(int, position);
        QFETCH(int, changes);
        makeList(tervalo::ui::Completion::FromRows);
        for (const QChar key : keys) {
            if (key == QLatin1Char('<'))
                QTest::keyClick(m_list.get(), Qt::Key_Backspace);
            else
                QTest::keyClicks(m_list.get(), QString(key));
        }
        QCOMPARE(m_list->currentText(), text);
        QCOMPARE(m_list->lineEdit()->selectedText(), selected);
        QCOMPARE(m_list->currentIndex(), position);
        QCOMPARE(m_changes, changes);
    }

    // Wherever the caret stands, with nothing selected the whole text is the
    // start of the search.
    void caretPositionDoesNotMatter()
    {
        makeList(tervalo::ui::Completion::FromRows);
        QTest::keyClicks(m_list.get(), "zem");
        QTest::keyClick(m_list.get(), Qt::Key_End);
        QTest::keyClick(m_list.get(), Qt::Key_Home);
        QTest::keyClicks(m_list.get(), "x");
        QCOMPARE(m_list->currentText(), QStringLiteral("xzemni plin"));
        QCOMPARE(m_list->currentIndex(), -1);
    }

    // Without completion, typing is typing; Backspace in an empty list
    // changes nothing and raises nothing.
    void noCompletion()
    {
        makeList(tervalo::ui::Completion::None);
        QTest::keyClicks(m_list.get(), "z");
        QCOMPARE(m_list->currentText(), QStringLiteral("z"));
        QCOMPARE(m_list->currentIndex(), -1);
        QCOMPARE(m_changes, 1);
        QTest::keyClick(m_list.get(), Qt::Key_Backspace);
        QTest::keyClick(m_list.get(), Qt::Key_Backspace);
        QCOMPARE(m_list->currentText(), QString());
        QCOMPARE(m_changes, 2);
    }
};

QTEST_MAIN(ListEventsTest)
#include "list_events_test.moc"
