#pragma once

// What the subcommands for one operating point share, declared once: the
// decimal separator, the gas, gauge and atmosphere, the units of the values
// and of the results, the limits, the format, the rows output and the model,
// and the values [FILTER [SIZE]] MEDIUM [FLOW] PRESSURE TEMPERATURE. Each
// subcommand says which of them it takes and where its own options stand;
// the run function works from one Read, each value read once.

#include "cli/commands/command.h"
#include "cli/options/csv_options.h"
#include "cli/options/design_basis.h"
#include "cli/options/engineering_options.h"
#include "cli/options/unit_options.h"
#include "cli/texts.h"
#include "core/answer.h"
#include "core/pressure.h"
#include "core/sizing.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

class PointInputs {
public:
    // FILTER SIZE before MEDIUM, a FILTER that may be left out, or neither.
    enum class Filter { WithSize, Optional, None };
    // FLOW among the values, the subcommand's own --flow option (its text,
    // when given, handed to read()), or no flow at all (no flow units either).
    enum class Flow { Value, Option, None };
    // Required limits are those a subcommand searches up to or draws, a
    // limit of 0 refused: declared after the results' units and read with
    // the options. Optional ones are declared after the format and read with
    // the values.
    enum class Limits { None, Optional, Required };

    struct Layout {
        std::string_view command; // names the subcommand in the count's message
        Filter filter = Filter::None;
        Flow flow = Flow::Value;
        std::vector<std::string_view> moreValues; // after TEMPERATURE, kept as typed
        Limits limits = Limits::None;
        std::optional<FormatOption::Choices> format; // none: no --format
        bool rows = false; // -o FILE.xlsx and the CSV dialect
        OutputUnitOptions::Shows shows = OutputUnitOptions::Shows::DropAndVelocity;
        // Whether a label not in the lists ends the reading, no value
        // converted; otherwise the values are converted all the same.
        bool labelFaultStops = false;
        std::string_view valuesHelp;
        // The subcommand's own options, where its help lists them.
        std::function<void(CLI::App&)> afterUnits;
        std::function<void(CLI::App&)> afterModel;
    };

    struct Read {
        char32_t symbol = U'.';
        bool rows = false; // CSV or a workbook rather than text or JSON
        FlowLimits limits;
        std::optional<double> atmosphere; // set for a gauge pressure
        // The values by name: FILTER empty when left out, MEDIUM for a gas
        // of one's own. Flow, pressure and temperature in the model's units
        // once read() has converted them; as typed besides.
        std::string filter, size, medium, flow, pressure, temperature;
        std::string typedFlow, typedPressure, typedTemperature; // as typed, before any conversion
        std::vector<std::string> more; // the values after TEMPERATURE, as typed
        FilterKind kind = FilterKind::Straight;
        int sizePosition = NoPosition;
        Gas gas; // as far as read: none after an unknown filter type or size
        double density = 0.0; // the relative density the flow was converted with
        std::string labelFault; // an unknown filter type, size or medium
        std::string conversionFault; // a value beyond a unit's range
        // Flow, pressure (and how it became absolute) and temperature, each
        // read once by readNumbers() whatever came first; none for a FLOW
        // not taken. A pressure or temperature left in a unit other than the
        // model's (a label not in the lists or a value beyond a unit's range
        // came before its conversion) has its message but no number.
        FieldsRead numbers;
        // The first of them, in that order, that is empty (the window's
        // warning for missing inputs) or cannot be read (its error text);
        // empty when all were read.
        std::string unread;
        bool flowTaken = false; // FLOW, or the --flow option given
    };

    PointInputs(CLI::App& app, Layout layout);

    // The reading in steps, each command's usage errors in its order with its
    // own between them: the count of values, the separator, the rows output
    // and required limits; the atmosphere; then the labels, the gas, the
    // conversions and optional limits. The numbers last, unless the core
    // reads them (the service check).
    Read start() const;
    void settle(Read& read) const;
    void read(Read& read, const std::optional<std::string>& flowOption = std::nullopt) const;
    void readNumbers(Read& read) const;
    // Drops the numbers of a pressure or temperature that is not in the
    // model's unit, for numbers read elsewhere (the service check's).
    void keepInModelUnits(Read& read) const;
    // Whether a value of that quantity ("pressure", "measured pressure"...)
    // is in the model's unit: typed in it, or converted into it.
    enum class Quantity { Pressure, Temperature };
    bool inModelUnit(Quantity kind, std::string_view quantity, char32_t symbol) const;
    // All of them, for a command with no options of its own to read between.
    Read read() const;

    // The operating point the values make, for a Read without faults.
    OperatingPoint point(const Read& read) const;
    // What sizing asks (core/sizing.h) for the values as read: every size,
    // or the largest flow of each; the read's faults are the input fault.
    SizingRequest sizingRequest(const Read& read) const;
    LargestFlowRequest largestFlowRequest(const Read& read) const;
    // The gas as read, a listed one whatever label before it was refused.
    Gas gasAsRead(const Read& read) const;
    // The point's own warnings (core/warnings.h) for the values as read.
    std::vector<PointWarning> warnings(const Read& read) const;
    // The inputs of a JSON document: filter, size, medium, relative density,
    // flow, pressure and temperature, as far as the command takes them.
    nlohmann::ordered_json inputsJson(const Read& read) const;
    // The design basis of the run (cli/options/design_basis.h), its limits
    // when the subcommand takes them.
    DesignBasis basis(const Read& read) const;
    // The units and their conversions into a JSON document, when there are any.
    void addUnitsJson(nlohmann::ordered_json& document) const;
    // The closing lines of a text output, each ending in a period: a gas of
    // one's own, a gauge pressure made absolute (in the text pressureUsed),
    // then conversionLines().
    std::string closingLines(const Read& read, std::string_view Texts::*pressureUsed) const;
    // Each conversion, and the model unless it is the window's.
    std::string conversionLines() const;

    bool ownGas() const { return m_gas->standsForMedium(); }
    const PressureOptions& pressure() const { return *m_pressure; }
    UnitOptions& units() const { return *m_units; }
    const OutputUnitOptions& shown() const { return *m_shown; }
    const FormatOption& format() const { return *m_format; }
    const RowsOutputOptions& rows() const { return *m_rows; }
    const ModelOption& model() const { return *m_model; }

private:
    Layout m_layout;
    std::vector<std::string> m_values;
    std::unique_ptr<SeparatorOption> m_separator;
    std::unique_ptr<GasOptions> m_gas;
    std::unique_ptr<PressureOptions> m_pressure;
    std::unique_ptr<UnitOptions> m_units;
    std::unique_ptr<OutputUnitOptions> m_shown;
    std::unique_ptr<LimitOptions> m_limits;
    std::unique_ptr<FormatOption> m_format;
    std::unique_ptr<RowsOutputOptions> m_rows;
    std::unique_ptr<ModelOption> m_model;
};

} // namespace tervalo::cli
