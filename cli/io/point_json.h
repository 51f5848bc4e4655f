#pragma once

// The JSON pieces that the subcommands share: a result as its text and as a
// number, a verdict's name, an answer.

#include "core/answer.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tervalo::cli {

// {"text": "8.569", "value": 8.569...}: the text as shown, and the stored
// double, which the JSON writer gives as the shortest text that reads back
// as it.
nlohmann::ordered_json resultJson(const std::string& text, double value);

std::string_view verdictName(Verdict verdict);

// "verdict", "pressure_drop", "velocity" (null unless computed) and
// "message" (null when computed) of an answer.
void addAnswer(nlohmann::ordered_json& object, const PointAnswer& answer);

// The pieces of every subcommand's "inputs", one shape wherever they are: a
// text as typed, null when empty (a size, a medium); a number or null.
nlohmann::ordered_json textOrNull(std::string_view text);
nlohmann::ordered_json numberOrNull(std::optional<double> value);
// The gas's relative density, null for none (0) or an unknown label.
nlohmann::ordered_json relativeDensityJson(double relativeDensity);
// {"text": as typed, "gauge": ..., "absolute": bar, null when not read}.
nlohmann::ordered_json pressureJson(const std::string& text, bool gauge, std::optional<double> absolute);

} // namespace tervalo::cli
