#pragma once

// Options that the engineer's subcommands share: a gas of one's own in place
// of MEDIUM, gauge pressure, and the output format.

#include "cli/commands/command.h"
#include "cli/options/csv_options.h"
#include "core/max_flow.h"
#include "core/model.h"
#include "core/model_line.h"
#include "core/pressure.h"
#include "core/vapour_pressure.h"
#include "core/warnings.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

// The gas of a point: a medium of the list, or the user's own.
struct Gas {
    std::string name; // the medium's label, the mixture as given, or empty
    int mediumPosition = -1; // NoPosition for the user's own
    std::optional<double> ownRelativeDensity; // set for the user's own
    double relativeDensity = 0.0; // the value that enters the formulas; 0 = none chosen
    // Its shares of the gases that condense: a listed gas's or a mixture's;
    // none for a relative density alone, whose make-up is not known.
    CondensingShares shares;

    // "Zrak (relative density 1)", "relative density 0.62",
    // "Propan=40,Butan=60 (relative density 1.8612)".
    std::string describe(char32_t decimalSymbol) const;
};

// --relative-density D and --mixture SHARES; when either is given the MEDIUM
// value is left out.
class GasOptions {
public:
    explicit GasOptions(CLI::App& app);
    bool standsForMedium() const;
    // A MEDIUM text (a label, or empty for none chosen) when no option is
    // given; UnknownLabelError for a label not in the list, UsageError for a
    // bad option.
    Gas resolve(std::string_view medium, char32_t decimalSymbol) const;

private:
    CLI::Option* m_relativeDensity = nullptr;
    CLI::Option* m_mixture = nullptr;
    std::string m_relativeDensityText;
    std::string m_mixtureText;
};

// --gauge and --atmosphere P: PRESSURE read as bar gauge, the atmosphere added.
class PressureOptions {
public:
    explicit PressureOptions(CLI::App& app);
    bool gauge() const { return m_gauge; }
    // The atmosphere to add, for a gauge pressure only, as typed in unit; a
    // bad --atmosphere, or one without --gauge, is a UsageError that names
    // the unit.
    std::optional<double> atmosphere(char32_t decimalSymbol, std::string_view unit = "bar") const;
    // The atmosphere in bar that atmosphere() gives from now on, for a gauge
    // pressure: one that the unit options worked out (an altitude's, or
    // --atmosphere read in another unit).
    void settleAtmosphere(double bar) { m_settled = bar; }
    bool atmosphereGiven() const { return m_atmosphere->count() > 0; }

private:
    bool m_gauge = false;
    std::optional<double> m_settled;
    CLI::Option* m_atmosphere = nullptr;
    std::string m_atmosphereText;
};

// "2 bar absolute" or "3.01325 bar absolute (2 bar gauge + 1.01325 bar
// atmosphere)" for a pressure as read; it must have been read.
std::string describePressure(const PressureValue& pressure, char32_t decimalSymbol);

// A value that must be there and readable, as a field is read: nullopt, and
// the message the window would show (the warning for an empty text), when not.
std::optional<double> readField(const std::string& text, char32_t symbol, std::string& message);

// --max-velocity MS (20 unless given) and --max-pressure-drop MBAR (none
// unless given), read like the fields, not negative.
class LimitOptions {
public:
    explicit LimitOptions(CLI::App& app);
    // Positive::Required refuses a limit of 0 as well, for the subcommands
    // that search up to a limit or draw it on a log axis.
    enum class Positive { Optional, Required };
    FlowLimits read(char32_t decimalSymbol, Positive positive = Positive::Optional) const;
    // Whether either option was given.
    bool given() const { return m_maxPressureDrop->count() > 0 || m_maxVelocity->count() > 0; }

private:
    CLI::Option* m_maxPressureDrop = nullptr;
    CLI::Option* m_maxVelocity = nullptr;
    std::string m_maxPressureDropText;
    std::string m_maxVelocityText = "20";
};

// --model window|corrected: the pressure-drop model (core/model.h), the
// window's formula unless corrected is asked for.
class ModelOption {
public:
    explicit ModelOption(CLI::App& app);
    PressureDropModel model() const;
    std::string_view name() const { return m_name; }
    // The line that names the model in a text output, ending in a period and
    // LF; empty for the window's.
    std::string describe() const;

private:
    std::string m_name { "window" };
};

// --format text|json, or text|json|csv.
class FormatOption {
public:
    // Csv adds --format csv, for the subcommands whose output is rows.
    enum class Choices { TextAndJson, WithCsv };
    explicit FormatOption(CLI::App& app, Choices choices = Choices::TextAndJson);
    bool json() const { return m_format == "json"; }
    bool csv() const { return m_format == "csv"; }
    // Whether --format was given at all.
    bool given() const { return m_option->count() > 0; }

private:
    std::string m_format = "text";
    CLI::Option* m_option = nullptr;
};

// Whether the output is rows, as CSV (--format csv) or a workbook (-o
// FILE.xlsx, which takes no --format): a UsageError for both at once.
bool writesRows(const FormatOption& format, const RowsOutputOptions& rows);

// A result as a cell: its text, and its stored double when computed.
inline Cell resultCell(const std::string& text, const double& value, bool computed)
{
    return computed ? Cell { text, &value } : Cell { text };
}

inline std::string_view yesNo(bool value)
{
    return value ? "true" : "false";
}

// Warnings gathered over the rows of a table (WarningGroups): each text
// once, with every subject it arose for, unless every row gave it (a
// pressure above the filters' class concerns the point, not a size).
class RowWarnings {
public:
    void add(std::string_view subject, const std::vector<PointWarning>& warnings,
        const WarningGroups::Sentence& sentence = warningSentence);
    // Warnings of the operating point itself, whatever the size: shown
    // without subjects, after the rows'.
    void addForPoint(
        const std::vector<PointWarning>& warnings, const WarningGroups::Sentence& sentence = warningSentence);
    // The run's one line on the other model (core/model_line.h), said after
    // every other warning.
    void addModelLine(const ModelLine& line, std::string text);
    void print() const;
    // Each warning an object: its kind, the sizes it holds for (null for
    // all or for the point) and its text; the model's line last.
    nlohmann::ordered_json json() const;
    // "straight DN25, angled DN25: ..." for sizes', the text alone for the
    // point's.
    std::vector<std::string> lines() const;

private:
    // The subjects joined as a line names them; empty for the point's.
    std::string subjectsOf(const WarningGroups::Group& group) const;
    WarningGroups m_groups;
    std::optional<ModelLine> m_modelLine;
    std::string m_modelText;
};

// The operating point's own warnings (core/warnings.h) for a pressure and
// temperature as read (absolute bar, degrees Celsius; nullopt when not
// read), the pressure shown as the user typed it in the unit given.
std::vector<PointWarning> operatingPointWarnings(const Gas& gas, bool gauge, std::optional<double> absolutePressure,
    std::string_view typedPressure, std::string_view pressureUnit, std::optional<double> temperature, char32_t symbol);

// Each warning on standard error as "tervalo-calc: warning: " and the text,
// after the subject when one is given ("straight DN25: ...").
void printWarnings(const std::vector<std::string>& warnings, std::string_view subject);

// The model's line as a JSON warning object, in the shape of a table's:
// kind "model", sizes null (it holds for the run), text.
nlohmann::ordered_json modelLineJson(const std::string& text);

// A JSON document on standard output, two-space indented, ending in LF.
void printJson(const nlohmann::ordered_json& document);

} // namespace tervalo::cli
