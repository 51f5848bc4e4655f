#pragma once

// The JSON pieces that the subcommands share: a result as its text and as a
// number, a verdict's name, an answer.

#include "core/answer.h"

#include <nlohmann/json.hpp>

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

} // namespace tervalo::cli
