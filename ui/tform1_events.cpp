// The window's handlers and their connections.

#include "ui/tform1.h"

#include "core/number_text.h"
#include "ui/focus_events.h"
#include "ui/list_events.h"
#include "ui/platform/application.h"
#include "ui/platform/decimal_symbol.h"
#include "ui/platform/warning_box.h"
#include "ui/window_texts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <string>

namespace {

template <typename Handler> bool dispatch(Handler&& handler)
{
    return tervalo::platform::Application::guarded(std::forward<Handler>(handler));
}

// The three texts of a page, kept alive while the core reads them.
struct PageTexts {
    std::string flow;
    std::string pressure;
    std::string temperature;

    tervalo::FieldTexts view() const { return { flow, pressure, temperature }; }
};

PageTexts textsOf(const TForm1::PageControls& page)
{
    return { page.flow->text().toStdString(), page.pressure->text().toStdString(),
        page.temperature->text().toStdString() };
}

} // namespace

void TForm1::connectHandlers()
{
    using tervalo::ui::Completion;
    constexpr IncompleteInput Clear = IncompleteInput::Clear;
    for (const PageControls& page : m_pages) {
        QComboBox* sizeList = page.sizeList;
        QComboBox* mediumList = page.mediumList;
        new tervalo::ui::ListEvents(
            sizeList, Completion::None, [this, sizeList] { dispatch([&] { ComboBox1Change(sizeList, Clear); }); });
        new tervalo::ui::ListEvents(mediumList, Completion::FromRows,
            [this, mediumList] { dispatch([&] { ComboBox2Change(mediumList, Clear); }); });
        for (QLineEdit* field : { page.flow, page.pressure, page.temperature }) {
            new tervalo::ui::FieldEvents(
                field, [this, field] { return dispatch([&] { EditExit(field, Clear); }); },
                [this, field](QChar key) { dispatch([&] { EditKeyPress(field, key); }); });
        }
        // The one caller that asks for the warning.
        QPushButton* button = page.calculate;
        connect(button, &QPushButton::clicked, this,
            [this, button] { dispatch([&] { EditExit(button, IncompleteInput::Warn); }); });
    }
    QTabWidget* pages = m_ui.PageControl1;
    new tervalo::ui::PageSwitchEvents(pages);
    connect(pages, &QTabWidget::currentChanged, this, [this, pages] { dispatch([&] { TabSheet1Enter(pages); }); });
}

char32_t TForm1::decimalSymbol() const
{
    if (const auto* application = tervalo::platform::Application::instance())
        return application->decimalSymbol();
    return tervalo::platform::decimalSymbolOf(QLocale());
}

void TForm1::zeroInputs()
{
    m_state.BoreDiameter = 0;
    m_state.RelativeDensity = 0.0;
    m_state.Flow = 0.0;
    m_state.Pressure = 0.0;
    m_state.Temperature = 0.0;
}

// The active page's list, whichever twin raised the change.
void TForm1::ComboBox1Change(QObject* Sender, IncompleteInput whenIncomplete)
{
    const tervalo::FilterKind kind = activeFilter();
    m_state.selectSize(kind, controlsOf(kind).sizeList->currentIndex());
    UpdateResistanceTerm();
    Calculate(Sender, whenIncomplete);
}

void TForm1::ComboBox2Change(QObject* Sender, IncompleteInput whenIncomplete)
{
    m_state.selectMedium(controlsOf(activeFilter()).mediumList->currentIndex());
    Calculate(Sender, whenIncomplete);
}

// All three fields of the active page, not only the one that was left.
void TForm1::EditExit(QObject* Sender, IncompleteInput whenIncomplete)
{
    const PageTexts texts = textsOf(controlsOf(activeFilter()));
    m_state.takeInFields(texts.view(), decimalSymbol());
    UpdateResistanceTerm();
    Calculate(Sender, whenIncomplete);
}

// Enter takes the fields in first, as leaving a field does, so that the
// number just typed counts; calculating with the values of the last field
// left would show results that do not match the page.
void TForm1::EditKeyPress(QObject* Sender, QChar Key)
{
    if (Key.unicode() == 13)
        EditExit(Sender, IncompleteInput::Clear);
}

// The state takes the new page's size, medium and filled fields; the last of
// the three calculations decides what the page shows.
void TForm1::TabSheet1Enter(QObject* Sender)
{
    ComboBox1Change(Sender, IncompleteInput::Clear);
    ComboBox2Change(Sender, IncompleteInput::Clear);
    EditExit(Sender, IncompleteInput::Clear);
}

void TForm1::Calculate(QObject* /*Sender*/, IncompleteInput whenIncomplete)
{
    const PageControls page = controlsOf(activeFilter());
    // Only the lengths count, read in the order flow, pressure, temperature.
    const std::string flow = page.flow->text().toStdString();
    const std::string pressure = flow.empty() ? std::string() : page.pressure->text().toStdString();
    const std::string temperature = pressure.empty() ? std::string() : page.temperature->text().toStdString();
    const tervalo::FieldCompleteness fields = tervalo::completeness({ flow, pressure, temperature });

    if (m_state.calculate(fields) == tervalo::Verdict::Computed) {
        const tervalo::ResultTexts results = tervalo::resultTexts(m_state, decimalSymbol());
        setResultText(page.pressureDrop, QString::fromStdString(results.pressureDrop));
        setResultText(page.velocity, QString::fromStdString(results.velocity));
        return;
    }
    // The old results stay in view while the warning is up.
    if (whenIncomplete == IncompleteInput::Warn)
        tervalo::platform::showWarning(tervalo::ui::WindowTexts::incompleteWarning());
    setResultText(page.pressureDrop, QString());
    setResultText(page.velocity, QString());
}

void TForm1::UpdateResistanceTerm()
{
    m_state.UpdateResistanceTerm();
}
