#pragma once

// Options that the engineer's subcommands share: a gas of one's own in place
// of MEDIUM, gauge pressure, and the output format.

#include "cli/command.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tervalo::cli {

// The shortest text that number entry reads back as exactly this double,
// with the decimal symbol: how the subcommands show a value they were given.
std::string exactText(double value, char32_t decimalSymbol);

// The gas of a point: a medium of the list, or the user's own.
struct Gas {
    std::string name; // the medium's label, the mixture as given, or empty
    int mediumPosition = -1; // NoPosition for the user's own
    std::optional<double> ownRelativeDensity; // set for the user's own
    double relativeDensity = 0.0; // the value that enters the formulas; 0 = none chosen

    // "Zrak (relative density 1)", "relative density 0.62", ...
    std::string describe(char32_t decimalSymbol) const;
};

// --relative-density D and --mixture SPEC; when either is given the MEDIUM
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
    // The pressure field as the point takes it: the text itself for an
    // absolute pressure; for a gauge pressure the absolute value as a text
    // that number entry reads back exactly, or an entry fault (the typed text
    // quoted, as for any field). Empty stays empty.
    struct Field {
        std::string text;
        std::optional<std::string> fault;
    };
    Field absolute(const std::string& typed, char32_t decimalSymbol) const;
    // "2 bar absolute" or "3.01325 bar absolute (2 bar gauge + 1.01325 bar atmosphere)".
    std::string describe(double absolutePressure, const std::string& typed, char32_t decimalSymbol) const;
    double atmosphere(char32_t decimalSymbol) const;

private:
    bool m_gauge = false;
    CLI::Option* m_atmosphere = nullptr;
    std::string m_atmosphereText;
};

// --format text|json.
class FormatOption {
public:
    explicit FormatOption(CLI::App& app);
    bool json() const { return m_format == "json"; }

private:
    std::string m_format = "text";
};

// A JSON document on standard output, two-space indented, ending in LF.
void printJson(const nlohmann::ordered_json& document);

} // namespace tervalo::cli
