#include "window_driver.h"

#include "tests/platform/user_locale.h"
#include "ui/tform1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace mbt {

namespace {

// Start-up sets the inputs to zero once more where the window offers it.
template <typename Form> void zeroInputsOf(Form& form)
{
    if constexpr (requires { form.zeroInputs(); })
        form.zeroInputs();
}

QTabWidget* pagesOf(const TForm1& form)
{
    return form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
}

// The control of the page with that role in the page form.
template <typename Widget = QWidget> Widget* onPage(const TForm1& form, int page, const std::string& role)
{
    for (Widget* control : pagesOf(form)->widget(page)->findChildren<Widget*>(Qt::FindDirectChildrenOnly)) {
        if (control->property("role").toString() == QString::fromStdString(role))
            return control;
    }
    return nullptr;
}

// The report's name of a control: by its page and role.
std::string reportName(const TForm1& form, const QWidget* control)
{
    const QTabWidget* pages = pagesOf(form);
    const int page = pages->indexOf(control->parentWidget());
    const std::string role = control->property("role").toString().toStdString();
    for (int index = 0; page >= 0 && index < RoleCount; ++index) {
        if (formRole(static_cast<Role>(index)) == role)
            return objectName(page, static_cast<Role>(index));
    }
    return control->objectName().toStdString();
}

std::string text(const QString& s)
{
    return s.toStdString();
}

} // namespace

std::string expectedErrorCaption()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const int dot = name.indexOf(QLatin1Char('.'), 1);
    if (dot > 0)
        name.truncate(dot);
    return text(name.left(1) + name.mid(1).toLower());
}

void setDecimalSymbol(char32_t symbol)
{
    tervalo::test::announceUserLocale(symbol == U',' ? QLocale(QLocale::Croatian, QLocale::Croatia) : QLocale::c());
}

WindowDriver::WindowDriver()
{
    setDecimalSymbol(U'.');
    m_form = std::make_unique<TForm1>();
    zeroInputsOf(*m_form);
    m_form->show();
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form.get(), 2000))
        qWarning("the window did not become active");
    settle();

    // A box runs its own loop; the timer fires there, records what the box
    // shows and closes it. Warnings are closed by either button in turn,
    // which makes no difference to the window.
    m_watcher.setInterval(0);
    QObject::connect(&m_watcher, &QTimer::timeout, &m_watcher, [this] { watchForBox(); });
    m_watcher.start();
}

WindowDriver::~WindowDriver()
{
    m_watcher.stop();
    m_form.reset();
    QCoreApplication::processEvents();
}

void WindowDriver::watchForBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->property("mbtSeen").toBool() || !box->isVisible())
        return;
    box->setProperty("mbtSeen", true);
    Box seen;
    const std::string caption = text(box->windowTitle());
    seen.text = text(box->text());
    if (box->icon() == QMessageBox::Critical && caption == expectedErrorCaption()) {
        seen.kind = Box::Kind::Error;
    } else if (box->icon() == QMessageBox::Warning && caption == "Warning") {
        seen.kind = Box::Kind::Warning;
    } else {
        seen.kind = Box::Kind::Error;
        seen.text = "[unexpected box, caption \"" + caption + "\", icon " + std::to_string(int(box->icon())) + "] "
            + seen.text;
    }
    auto* pages = m_form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    const int page = pages ? pages->currentIndex() : 0;
    for (int i = 0; i < 2; ++i) {
        if (auto* label = onPage<QLabel>(*m_form, page, resultRole(i)))
            seen.labels[i] = text(label->text());
    }
    m_seen.push_back(seen);

    QAbstractButton* closing = nullptr;
    const QList<QAbstractButton*> buttons = box->buttons();
    for (QAbstractButton* button : buttons) {
        const bool wanted = seen.kind == Box::Kind::Warning && (m_boxesClosed % 2 == 1) ? button->text() == "Cancel"
                                                                                        : button->text() == "OK";
        if (wanted)
            closing = button;
    }
    ++m_boxesClosed;
    if (closing)
        closing->click();
    else
        box->done(0);
}

void WindowDriver::settle()
{
    // A box gives the focus back through the event queue.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void WindowDriver::perform(const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        perform(step);
        settle();
    }
}

void WindowDriver::perform(const Step& step)
{
    auto* pages = m_form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    const int page = pages->currentIndex();
    switch (step.kind) {
    case Step::Kind::Click: {
        QWidget* target = onPage(*m_form, page, formRole(step.role));
        if (auto* list = qobject_cast<QComboBox*>(target))
            target = list->lineEdit();
        // Into the text, clear of the list's arrow.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 3, target->height() / 2));
        return;
    }
    case Step::Kind::ClickLabel:
        QTest::mouseClick(onPage(*m_form, page, captionRole()), Qt::LeftButton);
        return;
    case Step::Kind::PopupPick: {
        auto* list = onPage<QComboBox>(*m_form, page, formRole(step.role));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        settle();
        QAbstractItemView* view = list->view();
        const QRect row = view->visualRect(view->model()->index(step.row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        return;
    }
    case Step::Kind::ClickTab: {
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(step.row).center());
        return;
    }
    case Step::Kind::DecimalSymbol:
        setDecimalSymbol(step.symbol);
        return;
    case Step::Kind::Key:
        break;
    }

    // Keys go where the platform delivers them: to the focused widget.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
    using Key = Step::Key;
    switch (step.key) {
    case Key::Char:
        QTest::keyClick(focus, step.character);
        return;
    case Key::Tab:
        QTest::keyClick(focus, Qt::Key_Tab);
        return;
    case Key::Backtab:
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        return;
    case Key::CtrlTab:
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        return;
    case Key::CtrlBacktab:
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        return;
    case Key::Return:
        QTest::keyClick(focus, Qt::Key_Return);
        return;
    case Key::Space:
        QTest::keyClick(focus, Qt::Key_Space);
        return;
    case Key::Backspace:
        QTest::keyClick(focus, Qt::Key_Backspace);
        return;
    case Key::End:
        QTest::keyClick(focus, Qt::Key_End);
        return;
    case Key::Up:
        QTest::keyClick(focus, Qt::Key_Up);
        return;
    case Key::Down:
        QTest::keyClick(focus, Qt::Key_Down);
        return;
    case Key::Left:
        QTest::keyClick(focus, Qt::Key_Left);
        return;
    case Key::Right:
        QTest::keyClick(focus, Qt::Key_Right);
        return;
    }
}

View WindowDriver::observe()
{
    settle();
    View v;
    auto* pages = m_form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    v.page = pages->currentIndex();
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        v.focus = "(none)";
    else if (focus == pages->tabBar())
        v.focus = "tab strip";
    else if (auto* list = qobject_cast<QComboBox*>(focus->parentWidget()); list && focus == list->lineEdit())
        v.focus = reportName(*m_form, list);
    else
        v.focus = focus->objectName().isEmpty() ? text(focus->metaObject()->className()) : reportName(*m_form, focus);
    constexpr Role Lists[] = { Role::SizeList, Role::MediumList };
    constexpr Role Fields[] = { Role::Flow, Role::Pressure, Role::Temperature };
    for (int page = 0; page < PageCount; ++page) {
        for (int i = 0; i < 2; ++i) {
            v.labels[2 * page + i] = text(onPage<QLabel>(*m_form, page, resultRole(i))->text());
            auto* list = onPage<QComboBox>(*m_form, page, formRole(Lists[i]));
            v.listPositions[2 * page + i] = list->currentIndex();
            v.listTexts[2 * page + i] = text(list->currentText());
        }
        for (int i = 0; i < 3; ++i)
            v.fieldTexts[3 * page + i] = text(onPage<QLineEdit>(*m_form, page, formRole(Fields[i]))->text());
    }
    v.boxes = std::move(m_seen);
    m_seen.clear();
    return v;
}

} // namespace mbt
