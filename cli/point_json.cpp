#include "cli/point_json.h"

namespace tervalo::cli {

nlohmann::ordered_json resultJson(const std::string& text, double value)
{
    return { { "text", text }, { "value", value } };
}

std::string_view verdictName(Verdict verdict)
{
    // No default label: a fault leaves the switch and shares the final return with any value
    // outside the enumerators.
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

} // namespace tervalo::cli
