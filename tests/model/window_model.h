#pragma once

// A reference model of the main window, written from the rules of the event
// flow rather than from the window's code: which handler runs for a user
// action, which fields it takes in, the completeness gate, who draws the
// warning, faults that stop a handler midway, list completion and the focus
// order. It knows no Qt. For every action it updates its own state, says
// which low-level inputs carry the action out (so that the window receives
// exactly the inputs the model reasoned about) and what the user should then
// see: the label texts, list positions and texts, field texts, the focus and
// the boxes that were shown.
//
// Two rules of the window are deliberate choices (docs/window.md's "Deliberate
// behaviour choices"), and the model follows them: a calculation always
// brings the resistance term up to date with the current flow and loss
// coefficient first, and Enter in a field takes in the page's fields, as
// leaving the field does, before it calculates (still never with the
// warning).

#include "core/calculator.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mbt {

// One page per filter type, in the order of the core's table.
inline constexpr int PageCount = static_cast<int>(tervalo::FilterTable.size());

// The controls of one page that can hold the focus, in tab order.
enum class Role { SizeList, MediumList, Flow, Pressure, Temperature, Button };
inline constexpr int RoleCount = 6;

// The names the reports give a page's controls: those that take the focus,
// its two result labels (0 the pressure drop, 1 the velocity) and one
// caption; the window's own names on the first two pages.
std::string objectName(int page, Role role);
std::string resultLabelName(int page, int result);
std::string captionName(int page);
// Their roles in the page form, by which the driver finds them.
std::string formRole(Role role);
std::string resultRole(int result);
std::string captionRole();
bool isField(Role role);
bool isList(Role role);

// A low-level input, carried out by the driver on the real window.
struct Step {
    enum class Kind {
        Click, // a mouse click on the control `role` of the active page
        ClickLabel, // a mouse click on a caption label of the active page
        Key, // a key to the focused widget
        PopupPick, // the list `role` has the focus: open its drop-down, click row `row`
        ClickTab, // a click on the tab of page `row`
        DecimalSymbol, // the regional decimal symbol becomes `symbol`, announced
    };
    enum class Key { Char, Tab, Backtab, CtrlTab, CtrlBacktab, Return, Space, Backspace, End, Up, Down, Left, Right };

    Kind kind;
    Role role = Role::SizeList;
    Key key = Key::Char;
    char character = 0;
    int row = 0;
    char32_t symbol = U'.';
};

// One user action. Each carries what it needs; one that does not apply in the
// model's current state (a row that is already picked, a key for a control
// that does not have the focus) is skipped, so that shrinking can drop any
// action from a list.
struct Action {
    enum class Kind {
        PickRow, // role: a list; row
        StepRow, // role: a list; down: the Down arrow, else Up
        TypeInList, // role: a list; text typed at the end of its text
        BackspaceInList, // role: the medium list; row: how many times
        TypeInField, // role: a field; text; append: at the end, else replacing the field's text
        EnterInField, // role: a field
        Tab, // back: Shift+Tab
        ClickControl, // role: a list or a field
        ClickButton,
        PressButton, // space: Space, else Enter
        ClickTab, // the next page's tab, the first after the last
        CtrlTab, // back: Ctrl+Shift+Tab
        TabStripArrow, // on the tab strip, the arrow key to the next page, from the last to the one before
        ClickLabel,
        DecimalSymbol, // symbol
    };

    Kind kind;
    Role role = Role::SizeList;
    int row = 0;
    bool flag = false; // down / append / back / space
    std::string text {};
    char32_t symbol = U'.';
};

std::string describe(const Action& action);

struct Box {
    enum class Kind { Error, Warning };
    Kind kind;
    std::string text {}; // as shown: an error's message has its closing period
    // The active page's two result labels while the box is up.
    std::array<std::string, 2> labels {};
    // A list may raise its change more than once for one action; a box drawn
    // by the change may then repeat.
    bool mayRepeat = false;
};

// What the user sees after an action. A focus or a text that the rules leave
// open is empty in the model's expectation and not compared.
struct View {
    int page = 0;
    std::optional<std::string> focus; // objectName, or "tab strip"
    // Page by page: its two result labels, its size and medium lists, its
    // flow, pressure and temperature fields.
    std::array<std::string, 2 * PageCount> labels;
    std::array<int, 2 * PageCount> listPositions;
    std::array<std::optional<std::string>, 2 * PageCount> listTexts;
    std::array<std::string, 3 * PageCount> fieldTexts;
    std::vector<Box> boxes;
};

class WindowModel {
public:
    WindowModel();

    // Applies the action to the model and appends the inputs that carry it
    // out; false (and no inputs) when the action does not apply.
    bool apply(const Action& action, std::vector<Step>& steps);

    // The view after the last applied action, with the boxes it drew.
    View view() const;

    // Where the rules leave the focus open (after Ctrl+Tab), the window's
    // own choice is taken, if it is one the rules allow.
    bool adoptFocus(const std::string& observed);

    int page() const { return m_page; }
    char32_t decimalSymbol() const { return m_symbol; }
    bool focusIsOn(Role role) const { return m_focusKnown && m_focus == static_cast<int>(role); }
    bool focusOnTabStrip() const { return m_focusKnown && m_focus == TabStrip; }
    int listPosition(int page, Role list) const;

private:
    static constexpr int TabStrip = -1;
    // selectedFrom: the text from here to its end is selected, the caret at
    // the end; NothingSelected: caret at the end; Unknown: not determined.
    static constexpr int NothingSelected = -1;
    static constexpr int Unknown = -2;

    struct Text {
        std::string text;
        int selectedFrom = NothingSelected;
        bool known = true;
    };
    struct Page {
        Text sizeList { "Odaberite nazivni promjer" };
        int sizePosition = tervalo::NoPosition;
        Text mediumList { "Odaberite medij" };
        int mediumPosition = tervalo::NoPosition;
        std::array<Text, 3> fields;
        std::string pressureDropLabel;
        std::string velocityLabel;
    };

    enum class Sender { List, Field, Button, PageControl, Application };
    struct Fault {
        std::string message;
    };

    // The handlers; a fault is thrown as Fault and caught by guarded().
    void ComboBox1Change(Sender sender);
    void ComboBox2Change(Sender sender);
    void EditExit(Sender sender);
    void EnterInField();
    void TabSheet1Enter();
    void UpdateResistanceTerm();
    void Calculate(Sender sender);
    void takeInFields();
    double enter(const std::string& text) const;
    static double store(long double value);

    template <typename Handler> void guarded(Handler handler, bool fromListChange = false);

    // The focus goes to `to` of the active page, or to the tab strip; a field
    // that had it is left first.
    void moveFocus(int to, bool byKeyboard);
    void leaveFocusedField();
    bool leavingFocusedFieldFaults() const;
    void focusBeforeInput(Role role, std::vector<Step>& steps);
    void typeInList(Role list, char character);
    void backspaceInList(Role list);
    void switchPage(int to);

    Text& listText(Role list) { return list == Role::SizeList ? current().sizeList : current().mediumList; }
    Page& current() { return m_pages[m_page]; }
    const Page& current() const { return m_pages[m_page]; }

    std::array<Page, PageCount> m_pages;
    int m_page = 0;
    int m_focus = TabStrip;
    bool m_focusKnown = true;
    char32_t m_symbol = U'.';
    // The nine numbers of the calculation, shared by both pages.
    struct State {
        std::int32_t BoreDiameter = 0;
        double ResistanceTerm = 0.0;
        double LossCoefficient = 0.0;
        double PressureDrop = 0.0;
        double Flow = 0.0;
        double Pressure = 0.0;
        double Temperature = 0.0;
        double RelativeDensity = 0.0;
        double Velocity = 0.0;
    };
    State m_state;
    std::vector<Box> m_boxes;
};

} // namespace mbt
