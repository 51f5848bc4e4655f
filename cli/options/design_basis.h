#pragma once

// The basis a filed result was worked out on, recorded with it: the model,
// absolute or gauge pressure (with its atmosphere and where that came from),
// the units typed and shown, the limits, the gas, the tool's version, the
// date and the command line. A JSON document carries it as "basis"; a
// workbook as its second sheet, "basis", one fact a row.

#include "cli/io/row_output.h"
#include "core/model.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tervalo::cli {

struct DesignBasis {
    std::string subcommand;
    PressureDropModel model = PressureDropModel::Window;
    std::optional<double> atmosphere; // bar; set when the pressures are gauge
    std::string atmosphereSource; // "standard", "--atmosphere", "--altitude 500 m"
    std::string flowUnit = "Nm3/h", pressureUnit = "bar", temperatureUnit = "C";
    std::string dropUnit = "mbar", velocityUnit = "m/s";
    std::optional<double> maxVelocity; // m/s
    std::optional<double> maxPressureDrop; // mbar
    std::optional<double> serviceFactor;
    std::optional<double> serviceLimit; // mbar
    std::string medium; // the label, the mixture as given, or empty (a relative density, a batch's rows)
    std::optional<double> relativeDensity;
    bool mixture = false;
};

// One fact of the basis as a workbook row: its name, and its value as text
// or as the stored double.
using BasisFact = NamedFact;

// The basis as a JSON object, the doubles exact, with the version, today's
// date (UTC, YYYY-MM-DD) and the command line.
nlohmann::ordered_json basisJson(const DesignBasis& basis);
// The same facts, one a row.
std::vector<BasisFact> basisFacts(const DesignBasis& basis);

// The arguments the tool was run with, as main() received them; the basis
// records them.
void setCommandLine(std::vector<std::string> arguments);
// "tervalo-calc" and the arguments, each quoted for a POSIX shell where it
// needs to be.
std::string commandLineText();

} // namespace tervalo::cli
