#include "cli/options/design_basis.h"

#include "core/version.h"

#include <ctime>

namespace tervalo::cli {

namespace {

std::vector<std::string>& arguments()
{
    static std::vector<std::string> given;
    return given;
}

std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// An argument as a POSIX shell reads it back: bare when it holds only
// characters that need no quoting, otherwise in single quotes.
std::string shellWord(const std::string& word)
{
    const bool bare = !word.empty()
        && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  "0123456789-_.,/=:+%@")
            == std::string::npos;
    if (bare)
        return word;
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string pressureBasis(const DesignBasis& basis)
{
    return basis.atmosphere ? "gauge" : "absolute";
}

nlohmann::ordered_json numberOrNull(std::optional<double> value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

} // namespace

void setCommandLine(std::vector<std::string> given)
{
    arguments() = std::move(given);
}

std::string commandLineText()
{
    std::string text = "tervalo-calc";
    for (const std::string& argument : arguments())
        text += " " + shellWord(argument);
    return text;
}

nlohmann::ordered_json basisJson(const DesignBasis& basis)
{
    nlohmann::ordered_json limits = nlohmann::ordered_json::object();
    if (basis.maxVelocity || basis.maxPressureDrop) {
        limits["max_velocity"] = numberOrNull(basis.maxVelocity);
        limits["max_pressure_drop"] = numberOrNull(basis.maxPressureDrop);
    }
    if (basis.serviceFactor) {
        limits["factor"] = *basis.serviceFactor;
        limits["limit"] = numberOrNull(basis.serviceLimit);
    }
    return {
        { "model", modelName(basis.model) },
        { "pressure",
            { { "basis", pressureBasis(basis) }, { "atmosphere", numberOrNull(basis.atmosphere) },
                { "atmosphere_source",
                    basis.atmosphere ? nlohmann::ordered_json(basis.atmosphereSource) : nlohmann::ordered_json() } } },
        { "units",
            { { "flow", basis.flowUnit }, { "pressure", basis.pressureUnit }, { "temperature", basis.temperatureUnit },
                { "pressure_drop", basis.dropUnit }, { "velocity", basis.velocityUnit } } },
        { "limits", std::move(limits) },
        { "gas",
            { { "medium", basis.medium.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(basis.medium) },
                { "mixture", basis.mixture }, { "relative_density", numberOrNull(basis.relativeDensity) } } },
        { "version", programVersion() },
        { "date", today() },
        { "command_line", commandLineText() },
    };
}

std::vector<BasisFact> basisFacts(const DesignBasis& basis)
{
    std::vector<BasisFact> facts;
    facts.push_back({ "subcommand", basis.subcommand, std::nullopt });
    facts.push_back({ "model", std::string(modelName(basis.model)), std::nullopt });
    facts.push_back({ "pressure basis", pressureBasis(basis), std::nullopt });
    if (basis.atmosphere) {
        facts.push_back({ "atmosphere [bar]", "", basis.atmosphere });
        facts.push_back({ "atmosphere from", basis.atmosphereSource, std::nullopt });
    }
    facts.push_back({ "flow unit", basis.flowUnit, std::nullopt });
    facts.push_back({ "pressure unit", basis.pressureUnit + (basis.atmosphere ? " gauge" : ""), std::nullopt });
    facts.push_back({ "temperature unit", basis.temperatureUnit, std::nullopt });
    facts.push_back({ "pressure drop unit", basis.dropUnit, std::nullopt });
    facts.push_back({ "velocity unit", basis.velocityUnit, std::nullopt });
    if (basis.maxVelocity)
        facts.push_back({ "velocity limit [m/s]", "", basis.maxVelocity });
    if (basis.maxPressureDrop)
        facts.push_back({ "pressure drop limit [mbar]", "", basis.maxPressureDrop });
    if (basis.serviceFactor)
        facts.push_back({ "change at times the clean drop", "", basis.serviceFactor });
    if (basis.serviceLimit)
        facts.push_back({ "change above [mbar]", "", basis.serviceLimit });
    if (!basis.medium.empty())
        facts.push_back({ basis.mixture ? "mixture" : "medium", basis.medium, std::nullopt });
    if (basis.relativeDensity)
        facts.push_back({ "relative density", "", basis.relativeDensity });
    facts.push_back({ "tervalo-calc version", std::string(programVersion()), std::nullopt });
    facts.push_back({ "date", today(), std::nullopt });
    facts.push_back({ "command line", commandLineText(), std::nullopt });
    return facts;
}

} // namespace tervalo::cli
