#include "window_model.h"

#include "core/errors.h"
#include "core/number_text.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace mbt {

namespace {

// The window's names of the first two pages' controls, which the reports
// give; a further page's controls are reported by page and role.
constexpr int NamedPages = 2;
constexpr const char* PageNames[NamedPages][RoleCount] = {
    { "ComboBox1", "ComboBox2", "Edit1", "Edit2", "Edit3", "Button1" },
    { "ComboBox3", "ComboBox4", "Edit4", "Edit5", "Edit6", "Button2" },
};
constexpr const char* ResultLabelNames[NamedPages][2] = { { "Label11", "Label12" }, { "Label19", "Label21" } };
constexpr const char* CaptionNames[NamedPages] = { "Label9", "Label18" };

// The page form's roles.
constexpr const char* FormRoles[RoleCount]
    = { "sizeList", "mediumList", "flow", "pressure", "temperature", "calculate" };
constexpr const char* ResultRoles[2] = { "pressureDrop", "velocity" };
constexpr const char* CaptionRole = "pressureDropCaption";

std::string unnamed(int page, const char* role)
{
    return "page " + std::to_string(page + 1) + " " + role;
}

const char* const WarningText = "Niste definirali sve potrebne parametre za izračun.";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

tervalo::FilterKind kindOf(int page)
{
    return tervalo::filterKindAt(page);
}

int rowCount(int page, Role list)
{
    return list == Role::SizeList ? static_cast<int>(tervalo::sizeTable(kindOf(page)).size())
                                  : static_cast<int>(tervalo::MediumTable.size());
}

std::string_view rowLabel(int page, Role list, int row)
{
    return list == Role::SizeList ? tervalo::sizeTable(kindOf(page))[row].label : tervalo::MediumTable[row].label;
}

// The error box's text: the message with a closing period, unless it is empty
// or already ends in a character at or below '.'.
std::string boxText(const std::string& message)
{
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}

} // namespace

std::string objectName(int page, Role role)
{
    const int index = static_cast<int>(role);
    return page < NamedPages ? PageNames[page][index] : unnamed(page, FormRoles[index]);
}

std::string resultLabelName(int page, int result)
{
    return page < NamedPages ? ResultLabelNames[page][result] : unnamed(page, ResultRoles[result]);
}

std::string captionName(int page)
{
    return page < NamedPages ? CaptionNames[page] : unnamed(page, CaptionRole);
}

std::string formRole(Role role)
{
    return FormRoles[static_cast<int>(role)];
}

std::string resultRole(int result)
{
    return ResultRoles[result];
}

std::string captionRole()
{
    return CaptionRole;
}

bool isField(Role role)
{
    return role == Role::Flow || role == Role::Pressure || role == Role::Temperature;
}

bool isList(Role role)
{
    return role == Role::SizeList || role == Role::MediumList;
}

std::string describe(const Action& a)
{
    const std::string role = objectName(0, a.role) + "/" + objectName(1, a.role);
    switch (a.kind) {
    case Action::Kind::PickRow:
        return "pick row " + std::to_string(a.row) + " from the drop-down of " + role;
    case Action::Kind::StepRow:
        return std::string(a.flag ? "Down" : "Up") + " in " + role;
    case Action::Kind::TypeInList:
        return "type \"" + a.text + "\" at the end of " + role;
    case Action::Kind::BackspaceInList:
        return "Backspace x" + std::to_string(a.row) + " in " + role;
    case Action::Kind::TypeInField:
        return std::string(a.flag ? "append \"" : "replace with \"") + a.text + "\" in " + role;
    case Action::Kind::EnterInField:
        return "Enter in " + role;
    case Action::Kind::Tab:
        return a.flag ? "Shift+Tab" : "Tab";
    case Action::Kind::ClickControl:
        return "click into " + role;
    case Action::Kind::ClickButton:
        return "click Button1/Button2";
    case Action::Kind::PressButton:
        return std::string(a.flag ? "Space" : "Enter") + " on the focused button";
    case Action::Kind::ClickTab:
        return "click the other page's tab";
    case Action::Kind::CtrlTab:
        return a.flag ? "Ctrl+Shift+Tab" : "Ctrl+Tab";
    case Action::Kind::TabStripArrow:
        return "arrow key on the tab strip towards the other page";
    case Action::Kind::ClickLabel:
        return "click a caption label";
    case Action::Kind::DecimalSymbol:
        return std::string("decimal symbol becomes '") + static_cast<char>(a.symbol) + "'";
    }
    return "?";
}

WindowModel::WindowModel() = default;

int WindowModel::listPosition(int page, Role list) const
{
    return list == Role::SizeList ? m_pages[page].sizePosition : m_pages[page].mediumPosition;
}

// ---- the handlers -----------------------------------------------------------

template <typename Handler> void WindowModel::guarded(Handler handler, bool fromListChange)
{
    try {
        handler();
    } catch (const Fault& fault) {
        m_boxes.push_back({ Box::Kind::Error, boxText(fault.message),
            { current().pressureDropLabel, current().velocityLabel }, fromListChange });
    }
}

double WindowModel::enter(const std::string& text) const
{
    try {
        return tervalo::enterNumber(text, m_symbol);
    } catch (const tervalo::CalculationError& error) {
        throw Fault { error.what() };
    }
}

double WindowModel::store(long double value)
{
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        throw Fault { "Floating point overflow" };
    return stored;
}

void WindowModel::ComboBox1Change(Sender sender)
{
    const int position = current().sizePosition;
    if (position == tervalo::NoPosition) {
        m_state.BoreDiameter = 0;
        m_state.LossCoefficient = 0.0;
    } else {
        const tervalo::SizeRow& row = tervalo::sizeTable(kindOf(m_page))[position];
        m_state.BoreDiameter = row.boreDiameter;
        m_state.LossCoefficient = row.lossCoefficient;
    }
    UpdateResistanceTerm();
    Calculate(sender);
}

void WindowModel::ComboBox2Change(Sender sender)
{
    const int position = current().mediumPosition;
    m_state.RelativeDensity = position == tervalo::NoPosition ? 0.0 : tervalo::MediumTable[position].relativeDensity;
    Calculate(sender);
}

// Each field is stored as soon as it is read, so a fault in a later field
// leaves the earlier ones taken in.
void WindowModel::takeInFields()
{
    double* const targets[3] = { &m_state.Flow, &m_state.Pressure, &m_state.Temperature };
    for (int i = 0; i < 3; ++i) {
        const std::string& text = current().fields[i].text;
        if (!text.empty())
            *targets[i] = enter(text);
    }
}

void WindowModel::EditExit(Sender sender)
{
    takeInFields();
    UpdateResistanceTerm();
    Calculate(sender);
}

// Enter takes the fields in as leaving the field does, for the application.
void WindowModel::EnterInField()
{
    EditExit(Sender::Application);
}

void WindowModel::TabSheet1Enter()
{
    ComboBox1Change(Sender::PageControl);
    ComboBox2Change(Sender::PageControl);
    EditExit(Sender::Application);
}

void WindowModel::UpdateResistanceTerm()
{
    long double term = static_cast<long double>(m_state.Flow) * m_state.Flow;
    term *= m_state.LossCoefficient;
    m_state.ResistanceTerm = store(term);
}

void WindowModel::Calculate(Sender sender)
{
    Page& page = current();
    const bool complete = !page.fields[0].text.empty() && !page.fields[1].text.empty() && !page.fields[2].text.empty();
    if (m_state.BoreDiameter != 0 && m_state.RelativeDensity != 0.0 && m_state.Flow != 0.0 && m_state.Pressure != 0.0
        && complete) {
        // The term always belongs to the flow and size of this calculation.
        UpdateResistanceTerm();
        long double drop = m_state.ResistanceTerm;
        drop *= m_state.RelativeDensity;
        drop *= m_state.Pressure;
        drop *= 0.0027L;
        drop *= 1000;
        const long double divisor = 273 + static_cast<long double>(m_state.Temperature);
        if (divisor == 0)
            throw Fault { drop == 0 ? "Invalid floating point operation" : "Floating point division by zero" };
        m_state.PressureDrop = store(drop / divisor);

        long double numerator = 4 * static_cast<long double>(m_state.Flow);
        numerator *= 1.01325L;
        numerator *= 273.15L + m_state.Temperature;
        long double denominator = m_state.BoreDiameter * m_state.BoreDiameter;
        denominator *= 0.011309724L;
        denominator *= m_state.Pressure;
        denominator *= 273.15L;
        m_state.Velocity = store(numerator / denominator);

        page.pressureDropLabel = tervalo::formatResult(m_state.PressureDrop, m_symbol);
        page.velocityLabel = tervalo::formatResult(m_state.Velocity, m_symbol);
        return;
    }
    if (sender == Sender::Button)
        m_boxes.push_back({ Box::Kind::Warning, WarningText, { page.pressureDropLabel, page.velocityLabel }, false });
    page.pressureDropLabel.clear();
    page.velocityLabel.clear();
}

// ---- focus and typing -----------------------------------------------------

void WindowModel::leaveFocusedField()
{
    if (m_focusKnown && m_focus >= 0 && isField(static_cast<Role>(m_focus)))
        guarded([this] { EditExit(Sender::Field); });
}

bool WindowModel::leavingFocusedFieldFaults() const
{
    WindowModel trial = *this;
    trial.m_boxes.clear();
    trial.leaveFocusedField();
    return !trial.m_boxes.empty();
}

void WindowModel::moveFocus(int to, bool byKeyboard)
{
    if (m_focusKnown && m_focus == to)
        return;
    leaveFocusedField();
    m_focus = to;
    m_focusKnown = true;
    if (to == TabStrip)
        return;
    const Role role = static_cast<Role>(to);
    // A field entered by keyboard has all its text selected, also when an
    // error box of the field that was left came in between.
    if (isField(role))
        current().fields[to - 2].selectedFrom = byKeyboard ? 0 : Unknown;
    else if (isList(role))
        listText(role).selectedFrom = Unknown;
}

void WindowModel::focusBeforeInput(Role role, std::vector<Step>& steps)
{
    if (focusIsOn(role))
        return;
    steps.push_back({ Step::Kind::Click, role });
    moveFocus(static_cast<int>(role), false);
}

void WindowModel::typeInList(Role list, char character)
{
    Text& t = listText(list);
    const std::string before = t.selectedFrom >= 0 ? t.text.substr(0, t.selectedFrom) : t.text;
    const std::string search = before + character;
    if (list == Role::MediumList) {
        for (int row = 0; row < rowCount(m_page, list); ++row) {
            const std::string_view label = rowLabel(m_page, list, row);
            if (!startsWithIgnoringCase(label, search))
                continue;
            t.text = search + std::string(label.substr(search.size()));
            t.selectedFrom = search.size() < t.text.size() ? static_cast<int>(search.size()) : NothingSelected;
            if (current().mediumPosition != row) {
                current().mediumPosition = row;
                guarded([this] { ComboBox2Change(Sender::List); }, true);
            }
            return;
        }
    }
    t.text = search;
    t.selectedFrom = NothingSelected;
    if (list == Role::SizeList) {
        current().sizePosition = tervalo::NoPosition;
        guarded([this] { ComboBox1Change(Sender::List); }, true);
    } else {
        current().mediumPosition = tervalo::NoPosition;
        guarded([this] { ComboBox2Change(Sender::List); }, true);
    }
}

void WindowModel::backspaceInList(Role list)
{
    Text& t = listText(list);
    if (t.selectedFrom >= 0)
        t.text.resize(t.selectedFrom);
    else if (!t.text.empty()) {
        // Backspace takes a whole letter: a label's "š" is two bytes.
        std::size_t size = t.text.size() - 1;
        while (size > 0 && (static_cast<unsigned char>(t.text[size]) & 0xC0) == 0x80)
            --size;
        t.text.resize(size);
    }
    t.selectedFrom = NothingSelected;
    current().mediumPosition = tervalo::NoPosition;
    guarded([this] { ComboBox2Change(Sender::List); }, true);
}

void WindowModel::switchPage(int to)
{
    m_page = to;
    guarded([this] { TabSheet1Enter(); });
}

bool WindowModel::adoptFocus(const std::string& observed)
{
    if (m_focusKnown)
        return false;
    int found = observed == "tab strip" ? TabStrip : -2;
    for (int role = 0; role < RoleCount; ++role) {
        if (observed == objectName(m_page, static_cast<Role>(role)))
            found = role;
    }
    if (found == -2)
        return false;
    m_focus = found;
    m_focusKnown = true;
    if (found >= 0 && isField(static_cast<Role>(found)))
        current().fields[found - 2].selectedFrom = Unknown;
    else if (found >= 0 && isList(static_cast<Role>(found)))
        listText(static_cast<Role>(found)).selectedFrom = Unknown;
    return true;
}

// ---- actions ----------------------------------------------------------------

bool WindowModel::apply(const Action& a, std::vector<Step>& steps)
{
    m_boxes.clear();
    if (!m_focusKnown)
        return false;
    using Kind = Action::Kind;
    using Key = Step::Key;
    const auto key = [&steps](Key k, char character = 0) {
        steps.push_back({ Step::Kind::Key, Role::SizeList, k, character });
    };

    switch (a.kind) {
    case Kind::PickRow: {
        if (!isList(a.role) || a.row < 0 || a.row >= rowCount(m_page, a.role) || a.row == listPosition(m_page, a.role))
            return false;
        focusBeforeInput(a.role, steps);
        steps.push_back({ Step::Kind::PopupPick, a.role, Key::Char, 0, a.row });
        Text& t = listText(a.role);
        t.text = rowLabel(m_page, a.role, a.row);
        t.selectedFrom = Unknown;
        if (a.role == Role::SizeList) {
            current().sizePosition = a.row;
            guarded([this] { ComboBox1Change(Sender::List); }, true);
        } else {
            current().mediumPosition = a.row;
            guarded([this] { ComboBox2Change(Sender::List); }, true);
        }
        return true;
    }
    case Kind::StepRow: {
        if (!isList(a.role))
            return false;
        const int from = listPosition(m_page, a.role);
        const int to = a.flag ? from + 1 : from - 1;
        // From no row, or past either end, the rules say nothing.
        if (from < 0 || to < 0 || to >= rowCount(m_page, a.role))
            return false;
        focusBeforeInput(a.role, steps);
        key(a.flag ? Key::Down : Key::Up);
        Text& t = listText(a.role);
        t.text = rowLabel(m_page, a.role, to);
        t.selectedFrom = Unknown;
        if (a.role == Role::SizeList) {
            current().sizePosition = to;
            guarded([this] { ComboBox1Change(Sender::List); }, true);
        } else {
            current().mediumPosition = to;
            guarded([this] { ComboBox2Change(Sender::List); }, true);
        }
        return true;
    }
    case Kind::TypeInList: {
        if (!isList(a.role) || a.text.empty())
            return false;
        if (a.role == Role::SizeList) {
            // Which row a size list reports for typed text that spells a row
            // is the window's choice: no such text is typed.
            std::string text = listText(a.role).text;
            for (char c : a.text) {
                text += c;
                for (int row = 0; row < rowCount(m_page, a.role); ++row) {
                    if (equalsIgnoringCase(text, rowLabel(m_page, a.role, row)))
                        return false;
                }
            }
        }
        focusBeforeInput(a.role, steps);
        if (listText(a.role).selectedFrom == Unknown) {
            key(Key::End);
            listText(a.role).selectedFrom = NothingSelected;
        }
        for (char c : a.text) {
            key(Key::Char, c);
            typeInList(a.role, c);
        }
        return true;
    }
    case Kind::BackspaceInList: {
        if (a.role != Role::MediumList || a.row < 1)
            return false;
        focusBeforeInput(a.role, steps);
        if (listText(a.role).selectedFrom == Unknown) {
            key(Key::End);
            listText(a.role).selectedFrom = NothingSelected;
        }
        for (int i = 0; i < a.row; ++i) {
            key(Key::Backspace);
            backspaceInList(a.role);
        }
        return true;
    }
    case Kind::TypeInField: {
        if (!isField(a.role))
            return false;
        focusBeforeInput(a.role, steps);
        Text& f = current().fields[static_cast<int>(a.role) - 2];
        if (a.flag) {
            if (f.selectedFrom != NothingSelected) {
                key(Key::End);
                f.selectedFrom = NothingSelected;
            }
        } else if (f.selectedFrom == 0 && !f.text.empty()) {
            if (a.text.empty())
                key(Key::Backspace);
            f.text.clear();
            f.selectedFrom = NothingSelected;
        } else {
            key(Key::End);
            for (std::size_t i = 0; i < f.text.size(); ++i)
                key(Key::Backspace);
            f.text.clear();
            f.selectedFrom = NothingSelected;
        }
        // A character other than Enter does nothing but go to the field.
        for (char c : a.text) {
            key(Key::Char, c);
            if (f.selectedFrom >= 0)
                f.text.resize(f.selectedFrom);
            f.text += c;
            f.selectedFrom = NothingSelected;
        }
        return true;
    }
    case Kind::EnterInField:
        if (!isField(a.role))
            return false;
        focusBeforeInput(a.role, steps);
        key(Key::Return);
        guarded([this] { EnterInField(); });
        return true;
    case Kind::Tab: {
        // The tab strip, then the page's controls in tab order, and round.
        const int next = a.flag ? (m_focus == TabStrip ? RoleCount - 1 : m_focus - 1)
                                : (m_focus == RoleCount - 1 ? TabStrip : m_focus + 1);
        key(a.flag ? Key::Backtab : Key::Tab);
        moveFocus(next, true);
        return true;
    }
    case Kind::ClickControl:
        if (!isList(a.role) && !isField(a.role))
            return false;
        steps.push_back({ Step::Kind::Click, a.role });
        if (focusIsOn(a.role)) {
            // The click moves the caret somewhere in the text.
            if (isField(a.role))
                current().fields[static_cast<int>(a.role) - 2].selectedFrom = Unknown;
            else
                listText(a.role).selectedFrom = Unknown;
        } else {
            moveFocus(static_cast<int>(a.role), false);
        }
        return true;
    case Kind::ClickButton:
        // Whether the press that made a faulting field lose the focus still
        // clicks the button after the error box is the window's choice.
        if (leavingFocusedFieldFaults())
            return false;
        steps.push_back({ Step::Kind::Click, Role::Button });
        moveFocus(static_cast<int>(Role::Button), false);
        guarded([this] { EditExit(Sender::Button); });
        return true;
    case Kind::PressButton:
        if (!focusIsOn(Role::Button))
            return false;
        key(a.flag ? Key::Space : Key::Return);
        guarded([this] { EditExit(Sender::Button); });
        return true;
    case Kind::ClickTab: {
        // Whether a faulting field-left lets the switch go on is not ruled.
        if (leavingFocusedFieldFaults())
            return false;
        const int next = (m_page + 1) % PageCount;
        steps.push_back({ Step::Kind::ClickTab, Role::SizeList, Key::Char, 0, next });
        moveFocus(TabStrip, false);
        switchPage(next);
        return true;
    }
    case Kind::CtrlTab:
        if (leavingFocusedFieldFaults())
            return false;
        key(a.flag ? Key::CtrlBacktab : Key::CtrlTab);
        leaveFocusedField();
        // Where the focus lands on the new page is the window's choice.
        m_focusKnown = false;
        // Ctrl+Tab goes round the pages, either way.
        switchPage((m_page + (a.flag ? PageCount - 1 : 1)) % PageCount);
        return true;
    case Kind::TabStripArrow: {
        if (!focusOnTabStrip())
            return false;
        // The arrows stop at the ends of the strip.
        const bool last = m_page + 1 == PageCount;
        key(last ? Key::Left : Key::Right);
        switchPage(last ? m_page - 1 : m_page + 1);
        return true;
    }
    case Kind::ClickLabel:
        steps.push_back({ Step::Kind::ClickLabel });
        return true;
    case Kind::DecimalSymbol:
        steps.push_back({ Step::Kind::DecimalSymbol, Role::SizeList, Key::Char, 0, 0, a.symbol });
        m_symbol = a.symbol;
        return true;
    }
    return false;
}

View WindowModel::view() const
{
    View v;
    v.page = m_page;
    if (m_focusKnown)
        v.focus = m_focus == TabStrip ? std::string("tab strip") : objectName(m_page, static_cast<Role>(m_focus));
    for (int p = 0; p < PageCount; ++p) {
        const Page& page = m_pages[p];
        v.labels[2 * p] = page.pressureDropLabel;
        v.labels[2 * p + 1] = page.velocityLabel;
        v.listPositions[2 * p] = page.sizePosition;
        v.listPositions[2 * p + 1] = page.mediumPosition;
        if (page.sizeList.known)
            v.listTexts[2 * p] = page.sizeList.text;
        if (page.mediumList.known)
            v.listTexts[2 * p + 1] = page.mediumList.text;
        for (int f = 0; f < 3; ++f)
            v.fieldTexts[3 * p + f] = page.fields[f].text;
    }
    v.boxes = m_boxes;
    return v;
}

} // namespace mbt
