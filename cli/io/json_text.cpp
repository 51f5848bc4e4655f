#include "cli/io/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tervalo::cli {

namespace {

// Where nlohmann-json changes from positional to exponent form.
constexpr int MinExponent = -4;
constexpr int MaxExponent = 15;

std::string exponentText(int exponent)
{
    std::string text = exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        text += '0';
    return text + std::to_string(magnitude);
}

void write(std::string& out, const nlohmann::ordered_json& value, int indent, int depth)
{
    const auto leaf = [](const nlohmann::ordered_json& json) {
        return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    const std::string inner(static_cast<std::size_t>(indent * (depth + 1)), ' ');
    const std::string outer(static_cast<std::size_t>(indent * depth), ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ",\n";
            first = false;
            out += inner + leaf(nlohmann::ordered_json(key)) + ": ";
            write(out, member, indent, depth + 1);
        }
        out += "\n" + outer + "}";
    } else if (value.is_array() && !value.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += i == 0 ? "" : ",\n";
            out += inner;
            write(out, value[i], indent, depth + 1);
        }
        out += "\n" + outer + "]";
    } else if (value.is_number_float()) {
        out += jsonNumberText(value.get<double>());
    } else {
        out += leaf(value);
    }
}

} // namespace

std::string jsonNumberText(double value)
{
    if (!std::isfinite(value))
        return "null";
    if (value == 0.0)
        return std::signbit(value) ? "-0.0" : "0.0";
    // The shortest digits that read back, as d.ddde±x.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string scientific(buffer, end);
    const std::size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (scientific[i] != '.')
            digits += scientific[i];
    }
    const int k = static_cast<int>(digits.size());
    // The decimal point after the first n digits.
    const int n = std::atoi(scientific.c_str() + e + 1) + 1;
    std::string text = negative ? "-" : "";
    if (k <= n && n <= MaxExponent)
        text += digits + std::string(static_cast<std::size_t>(n - k), '0') + ".0";
    else if (0 < n && n <= MaxExponent)
        text += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
    else if (MinExponent < n && n <= 0)
        text += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    else
        text += digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : std::string()) + exponentText(n - 1);
    return text;
}

std::string jsonText(const nlohmann::ordered_json& document, int indent)
{
    std::string out;
    write(out, document, indent, 0);
    return out;
}

} // namespace tervalo::cli
