#pragma once

// Answering one operating point as a freshly opened window does (core/answer.h):
//
//     tervalo::OperatingPoint point{tervalo::FilterKind::Straight, 1, 0, {"100", "2", "15"}};
//     tervalo::PointAnswer answer = tervalo::answerPoint(point, U'.');  // never throws
//     if (answer.verdict == tervalo::Verdict::Computed)
//         std::cout << answer.pressureDropText << ' ' << answer.velocityText << '\n';  // 8.569 6.249
//
// The tables, the calculation state and its operations. Every number is held
// as a double and computed in x87 extended precision (long double); the last
// digit of every result depends on it, so nothing else is accepted.

#include "core/model.h"
#include "core/number_text.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
    "long double must be the x87 80-bit format");

// Marks a table's text that the window shows in the user's language: it is
// the text itself, and lupdate, told that the marker is QT_TRANSLATE_NOOP,
// reads the table's rows into the window's catalogue (ui/CMakeLists.txt), the
// context keeping apart the same text in two tables.
#define TERVALO_TABLE_TEXT(context, text) text

namespace tervalo {

// Which filter type is active; equals the index of the window's page and of
// the filter's row in FilterTable.
enum class FilterKind : int { Straight = 0, Angled = 1 };

struct SizeRow {
    std::string_view label;
    std::int32_t boreDiameter; // mm
    double lossCoefficient;
};

struct MediumRow {
    std::string_view label;
    double relativeDensity; // air = 1
};

inline constexpr std::array<SizeRow, 5> StraightSizeTable { {
    { "DN25", 28, 0.3742 },
    { "DN50", 55, 0.0457 },
    { "DN80", 82, 0.00858 },
    { "DN100", 107, 0.00635 },
    { "DN150", 159, 0.00089 },
} };

// There is no DN150 angled filter.
inline constexpr std::array<SizeRow, 4> AngledSizeTable { {
    { "DN25", 28, 0.248 },
    { "DN50", 55, 0.0266 },
    { "DN80", 82, 0.00646 },
    { "DN100", 107, 0.00256 },
} };

inline constexpr std::array<MediumRow, 5> MediumTable { {
    { TERVALO_TABLE_TEXT("MediumTable", "Zrak"), 1.0 },
    { TERVALO_TABLE_TEXT("MediumTable", "Zemni plin"), 0.6 },
    { TERVALO_TABLE_TEXT("MediumTable", "Metan"), 0.55 },
    { TERVALO_TABLE_TEXT("MediumTable", "Propan"), 1.562 },
    { TERVALO_TABLE_TEXT("MediumTable", "Butan"), 2.091 },
} };

// Where a filter's page shows its picture: the picture's name, which is the
// name of its drawing in assets/draw_pictures.py (the build draws the picture
// of every row), and the box it is scaled into, in the page's pixels.
struct PictureBox {
    std::string_view name;
    int left;
    int top;
    int width;
    int height;
};

// One row per filter type, in the order of FilterKind: its name on the command
// line, its sizes, and its page in the window: the page's title (the text the
// window's catalogue translates) and its picture. The window builds one page
// per row. term is the window's shorter name for it where a Croatian text
// names the type (a report, a chart).
struct FilterRow {
    FilterKind kind;
    std::string_view name;
    std::span<const SizeRow> sizes;
    std::string_view title;
    PictureBox picture;
    std::string_view term;
};

// A test build may name a header with one more filter type (its size table
// and TERVALO_EXTRA_FILTER_ROW), to show that a row is all a new type needs.
#ifdef TERVALO_EXTRA_FILTER
#include TERVALO_EXTRA_FILTER
#endif

// Each row's kind is its place in the table, so that an added row (a test
// build's) needs no number of its own.
template <std::size_t N> constexpr std::array<FilterRow, N> numbered(std::array<FilterRow, N> rows)
{
    for (std::size_t i = 0; i < N; ++i)
        rows[i].kind = static_cast<FilterKind>(i);
    return rows;
}

inline constexpr auto FilterTable = numbered(std::to_array<FilterRow>({
    { FilterKind::Straight, "straight", StraightSizeTable, TERVALO_TABLE_TEXT("FilterTable", "Filtar TRV ravni"),
        { "filter_straight", 305, 39, 72, 114 }, "TRV ravni" },
    { FilterKind::Angled, "angled", AngledSizeTable, TERVALO_TABLE_TEXT("FilterTable", "Filtar MOLK kutni"),
        { "filter_angled", 307, 39, 88, 105 }, "MOLK kutni" },
#ifdef TERVALO_EXTRA_FILTER
    TERVALO_EXTRA_FILTER_ROW,
#endif
}));
static_assert(FilterTable[0].name == "straight" && FilterTable[1].name == "angled",
    "FilterKind::Straight and FilterKind::Angled name the first two rows");

// The filter type of a page index or table row; throws std::out_of_range for
// an index that names none.
FilterKind filterKindAt(int index);
const FilterRow& filterRow(FilterKind kind);

// A list position counts rows from 0 in table order; -1 means nothing chosen.
inline constexpr int NoPosition = -1;

std::span<const SizeRow> sizeTable(FilterKind kind);

struct SizeLookup {
    std::int32_t boreDiameter;
    double lossCoefficient;
};

// Position -1 yields zeros; a position past the table throws std::out_of_range.
SizeLookup lookUpSize(FilterKind kind, int position);
double lookUpMedium(int position);

// The position of the row with exactly this label, or NoPosition.
int findSize(FilterKind kind, std::string_view label);
int findMedium(std::string_view label);

// The three entry fields of a page, as typed.
struct FieldTexts {
    std::string_view flow;
    std::string_view pressure;
    std::string_view temperature;
};

enum class FieldCompleteness { Incomplete, Complete };

// Only the lengths count: spaces or letters fill a field as well as a number.
FieldCompleteness completeness(const FieldTexts& fields);

// Computed: both results are there. Incomplete: the gate refused the inputs,
// which the window answers with a warning from the button and silence
// otherwise. Fault: an error the window reports in its error box; calculate()
// throws those rather than returning this verdict.
enum class Verdict { Computed, Incomplete, Fault };

// The first field that number entry refused while the fields were taken in.
struct FieldFault {
    enum class Kind { None, Unreadable, Overflow } kind = Kind::None;
    std::string_view text; // the field as typed

    explicit operator bool() const { return kind != Kind::None; }
    // The error box's text, closing period included.
    std::string message() const;
};

// A field as number entry reads it on its own, whatever the fields before it
// held.
struct FieldEntry {
    EntryFault fault = EntryFault::None;
    std::optional<double> value; // set when read; never for an empty field
};

FieldEntry readFieldEntry(std::string_view text, char32_t decimalSymbol);

// The three fields of a page, each read once.
struct FieldEntries {
    FieldEntry flow;
    FieldEntry pressure;
    FieldEntry temperature;
};

FieldEntries readFieldEntries(const FieldTexts& fields, char32_t decimalSymbol);

// One value of the formulas as it is held, reported in the order computed:
// an extended partial result, or a value stored as a double (the resistance
// term, the pressure drop, the velocity).
struct FormulaStep {
    enum class Held { Extended, Double };
    std::string_view name;
    std::string_view unit;
    long double value;
    Held held;
};

// Sees each step of the formulas as it is computed; a fault ends the steps
// where it arises.
class FormulaObserver {
public:
    virtual void step(const FormulaStep& step) = 0;

protected:
    ~FormulaObserver() = default;
};

// The numbers of one calculation, in this order for the whole run. A value
// stays until the next operation that sets it.
struct CalculatorState {
    std::int32_t BoreDiameter = 0; // mm; 0 = no size chosen
    double ResistanceTerm = 0.0; // Flow * Flow * LossCoefficient
    double LossCoefficient = 0.0; // 0 = no size chosen
    double PressureDrop = 0.0; // mbar, last computed
    double Flow = 0.0; // m3/h at normal conditions
    double Pressure = 0.0; // bar, absolute
    double Temperature = 0.0; // degrees Celsius
    double RelativeDensity = 0.0; // air = 1; 0 = no medium chosen
    double Velocity = 0.0; // m/s, last computed

    // BoreDiameter and LossCoefficient from the size table of the page.
    void selectSize(FilterKind kind, int position);
    // RelativeDensity from the medium table.
    void selectMedium(int position);

    // Reads flow, pressure and temperature in that order; an empty text leaves
    // its value alone. A fault stops at the faulting field: the ones before it
    // keep their new values, it and the ones after it their old ones.
    void takeInFields(const FieldTexts& fields, char32_t decimalSymbol);
    // takeInFields without throwing: the same values stored, the fault returned.
    FieldFault enterFields(const FieldTexts& fields, char32_t decimalSymbol);
    // The same from the fields already read (readFieldEntries of fields).
    FieldFault enterFields(const FieldTexts& fields, const FieldEntries& entries);

    // ResistanceTerm := (Flow * Flow) * LossCoefficient. On overflow the old
    // term stays and OverflowError is thrown. An observer sees its steps.
    void UpdateResistanceTerm(FormulaObserver* observer = nullptr);

    // True when a size, a medium, a non-zero flow and pressure and three
    // filled fields are there. The temperature may be anything, zero included.
    bool passesGate(FieldCompleteness fields) const;

    // The gate, then both formulas. Computes with a ResistanceTerm brought up
    // to date first, so that the pressure drop and the velocity always belong
    // to the same Flow, even after a fault cut a field update short. An
    // observer sees every step of the formulas, that update's included.
    Verdict calculate(FieldCompleteness fields, FormulaObserver* observer = nullptr);

private:
    void computeResults(FormulaObserver* observer);
};

// The two texts that a page shows for the state's last results.
struct ResultTexts {
    std::string pressureDrop;
    std::string velocity;
};

ResultTexts resultTexts(const CalculatorState& state, char32_t decimalSymbol);

// A point as a fresh window takes it: the page, the two list positions and
// the three fields as typed.
struct OperatingPoint {
    FilterKind filter = FilterKind::Straight;
    int sizePosition = NoPosition;
    int mediumPosition = NoPosition;
    FieldTexts fields;
    // A gas of the user's own: its relative density (air = 1) enters the
    // formulas where the medium table's value does, and the medium position
    // is then not read.
    std::optional<double> relativeDensity {};
    // Set: the pressure field is gauge bar, and the pressure that enters the
    // formulas is absoluteFromGauge(field, atmosphere) (core/pressure.h).
    std::optional<double> atmosphere {};
    // The model of the pressure drop (core/model.h); the window's own
    // formula unless another is asked for.
    PressureDropModel model = PressureDropModel::Window;
};

} // namespace tervalo
