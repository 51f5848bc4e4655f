#pragma once

// The sizing table as text: one operating point through every size of every
// filter type (core/sizing.h), with the smallest size of each type that keeps
// within the limits marked.

#include "core/sizing.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tervalo::cli {

// The limits as the summary line shows them: in the results' own format.
struct LimitsShown {
    std::string maxVelocity;
    std::optional<std::string> maxPressureDrop; // none when not given
    // Each filter file's type whose own velocity limit applies, with it.
    std::vector<std::pair<std::string_view, std::string>> ownVelocity;
};
LimitsShown limitsShown(const FlowLimits& limits, char32_t decimalSymbol);
// The lines that say those types' own limits, after the summary's.
std::string ownVelocityLines(const LimitsShown& limits);
// The same for JSON: "own_max_velocity" in the limits' object, by type, when
// a type's own limit applies; nothing otherwise.
void addOwnVelocityLimits(nlohmann::ordered_json& limitsJson, const FlowLimits& limits);

// The rows that shown, the table in other units, could not hold (a fault
// there, computed in table) become faults of table too, with shown's message,
// and neither names them the smallest: one verdict in every format.
void keepShownFaults(SizingTable& table, SizingTable& shown);

// Aligned columns, a mark on the smallest size of each type within the
// limits, and a summary of the limits and the choice.
// The rows' texts are shown under the units named (the results' own by
// default; a caller that shows them in others puts those texts in the rows).
std::string renderSizingTable(const SizingTable& table, const LimitsShown& limits, std::string_view dropUnit = "mbar",
    std::string_view velocityUnit = "m/s");

} // namespace tervalo::cli
