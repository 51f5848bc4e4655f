#pragma once

// A JSON document as text: nlohmann-json's own layout, escaping and
// integers, with every floating-point number the shortest text that reads
// back as it. nlohmann-json writes doubles by Grisu2, which round-trips but
// gives one digit more than needed for about one double in two thousand
// (4.1752050594835004e+78 for 4.1752050594835e+78).

#include <nlohmann/json.hpp>

#include <string>

namespace tervalo::cli {

// As document.dump(indent) with invalid UTF-8 replaced, but for the numbers'
// digits; a number that is not finite is null, as there.
std::string jsonText(const nlohmann::ordered_json& document, int indent = 2);

// One double as jsonText writes it: the shortest digits that read back,
// laid out as nlohmann-json lays them out ("100.0", "0.001", "1e+16").
std::string jsonNumberText(double value);

} // namespace tervalo::cli
