#include "cli/io/point_json.h"

namespace tervalo::cli {

nlohmann::ordered_json resultJson(const std::string& text, double value)
{
    return { { "text", text }, { "value", value } };
}

std::string_view verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Computed:
        return "computed";
    case Verdict::Incomplete:
        return "incomplete";
    case Verdict::Fault:
        break;
    }
    return "fault";
}

void addAnswer(nlohmann::ordered_json& object, const PointAnswer& answer)
{
    object["verdict"] = verdictName(answer.verdict);
    const bool computed = answer.verdict == Verdict::Computed;
    object["pressure_drop"] = computed ? resultJson(answer.pressureDropText, answer.pressureDrop) : nullptr;
    object["velocity"] = computed ? resultJson(answer.velocityText, answer.velocity) : nullptr;
    object["message"] = computed ? nlohmann::ordered_json() : nlohmann::ordered_json(answer.message);
}

nlohmann::ordered_json textOrNull(std::string_view text)
{
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
}

nlohmann::ordered_json numberOrNull(std::optional<double> value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

nlohmann::ordered_json relativeDensityJson(double relativeDensity)
{
    return relativeDensity == 0.0 ? nlohmann::ordered_json() : nlohmann::ordered_json(relativeDensity);
}

nlohmann::ordered_json pressureJson(const std::string& text, bool gauge, std::optional<double> absolute)
{
    return { { "text", text }, { "gauge", gauge },
        { "absolute", numberOrNull(text.empty() ? std::nullopt : absolute) } };
}

} // namespace tervalo::cli
