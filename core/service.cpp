#include "core/service.h"

#include "core/errors.h"
#include "core/messages.h"
#include "core/number_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tervalo {

namespace {

// Sets only the message, so results already computed for the design or measured conditions are
// dropped and the verdict is the one a new ServiceAnswer starts with.
ServiceAnswer fault(std::string message)
{
    ServiceAnswer answer;
    answer.message = std::move(message);
    return answer;
}

std::string_view inputFault(const ServiceQuery& query, double measuredPressure, double measuredTemperature)
{
    // Written as "not above" so that a NaN is refused as well.
    const auto finiteAbove = [](double value, double bound) { return value > bound && std::isfinite(value); };
    if (!finiteAbove(query.relativeDensity, 0.0))
        return RelativeDensityMessage;
    if (!finiteAbove(query.designFlow, 0.0))
        return ServiceDesignFlowMessage;
    if (!finiteAbove(query.designPressure, 0.0))
        return ServiceDesignPressureMessage;
    if (!finiteAbove(query.designTemperature, -273.0))
        return ServiceDesignTemperatureMessage;
    // Zero passes here because this drop is never a divisor; it simply scales to zero.
    if (!(query.measuredDrop >= 0.0) || !std::isfinite(query.measuredDrop))
        return ServiceMeasuredDropMessage;
    if (!finiteAbove(query.measuredFlow, 0.0))
        return ServiceMeasuredFlowMessage;
    if (!finiteAbove(measuredPressure, 0.0))
        return ServiceMeasuredPressureMessage;
    if (!finiteAbove(measuredTemperature, -273.0))
        return ServiceMeasuredTemperatureMessage;
    if (!finiteAbove(query.factor, 0.0))
        return ServiceFactorMessage;
    if (!finiteAbove(query.limit, 0.0))
        return PressureDropLimitMessage;
    return {};
}

} // namespace

ServiceValuesRead readServiceValues(const ServiceTexts& texts, std::optional<double> atmosphere, char32_t decimalSymbol)
{
    ServiceValuesRead read;
    FieldReader reader(decimalSymbol);
    // The reader keeps its first message, so the order of these calls sets which field's fault is
    // shown.
    read.designFlow = reader.value(texts.designFlow);
    read.designPressure = reader.pressure(texts.designPressure, atmosphere);
    read.designTemperature = reader.value(texts.designTemperature);
    read.measuredDrop = reader.value(texts.measuredDrop);
    read.measuredFlow = reader.value(texts.measuredFlow);
    // A text that is not given is skipped without a warning, while one that is given but empty
    // counts as missing.
    if (texts.measuredPressure)
        read.measuredPressure = reader.pressure(*texts.measuredPressure, atmosphere);
    if (texts.measuredTemperature)
        read.measuredTemperature = reader.value(*texts.measuredTemperature);
    read.message = reader.message();
    return read;
}

ServiceAnswer checkService(
    ServiceQuery query, const ServiceTexts& texts, std::optional<double> atmosphere, char32_t decimalSymbol)
{
    ServiceValuesRead read = readServiceValues(texts, atmosphere, decimalSymbol);
    ServiceAnswer answer;
    if (read.complete()) {
        query.designFlow = *read.designFlow;
        query.designPressure = *read.designPressure.absolute;
        query.designTemperature = *read.designTemperature;
        query.measuredDrop = *read.measuredDrop;
        query.measuredFlow = *read.measuredFlow;
        // Stays unset when no measured text was given, which makes the numeric overload fall back
        // on the design value.
        query.measuredPressure = read.measuredPressure.absolute;
        query.measuredTemperature = read.measuredTemperature;
        answer = checkService(query, decimalSymbol);
    } else {
        // Values left out are incomplete, as for a point, not a fault.
        answer.message = read.message;
        // Only the first message counts: a blank field ahead of an unreadable one gives
        // Incomplete, the reverse order gives Fault.
        answer.verdict = read.message == IncompleteWarning ? Verdict::Incomplete : Verdict::Fault;
    }
    // Attached last because the assignment from the numeric overload replaces the whole answer.
    answer.read = std::move(read);
    return answer;
}

ServiceAnswer checkService(const ServiceQuery& query, char32_t decimalSymbol)
{
    const auto sizes = sizeTable(query.filter);
    if (query.sizePosition < 0 || static_cast<std::size_t>(query.sizePosition) >= sizes.size())
        throw std::out_of_range("size position out of range");
    const double measuredPressure = query.measuredPressure.value_or(query.designPressure);
    const double measuredTemperature = query.measuredTemperature.value_or(query.designTemperature);
    if (const std::string_view message = inputFault(query, measuredPressure, measuredTemperature); !message.empty())
        return fault(std::string(message));

    ServiceAnswer answer;
    answerValues({ query.filter, query.sizePosition, query.relativeDensity, query.designFlow, query.designPressure,
                     query.designTemperature, query.model },
        decimalSymbol, answer.design);
    if (answer.design.verdict != Verdict::Computed)
        return fault(serviceModelFaultMessage("design", answer.design.message));
    answerValues({ query.filter, query.sizePosition, query.relativeDensity, query.measuredFlow, measuredPressure,
                     measuredTemperature, query.model },
        decimalSymbol, answer.measured);
    if (answer.measured.verdict != Verdict::Computed)
        return fault(serviceModelFaultMessage("measured", answer.measured.message));
    // A drop that underflowed to zero scales by nothing the model can say.
    if (answer.design.pressureDrop == 0.0 || answer.measured.pressureDrop == 0.0)
        return fault(serviceZeroDropMessage(answer.design.pressureDrop == 0.0 ? "design" : "measured"));

    const long double clean = answer.design.pressureDrop;
    try {
        // The model's ratio first, then the measurement scaled by it.
        const long double scale = clean / static_cast<long double>(answer.measured.pressureDrop);
        answer.scaledDrop = storeAsDouble(query.measuredDrop * scale);
        answer.ratio = storeAsDouble(answer.scaledDrop / clean);
    } catch (const OverflowError&) {
        return fault(std::string(ServiceScaledOverflowMessage));
    }
    answer.scaledDropText = formatResult(answer.scaledDrop, decimalSymbol);
    answer.ratioText = formatResult(answer.ratio, decimalSymbol);
    answer.factorReached = answer.scaledDrop >= query.factor * clean;
    answer.limitExceeded = answer.scaledDrop > query.limit;
    answer.element = answer.factorReached || answer.limitExceeded ? ElementVerdict::Change : ElementVerdict::Keep;
    try {
        answer.cleanOverLimit = storeAsDouble(clean / static_cast<long double>(query.limit));
        // The first threshold the scaled drop reaches, brought back to the
        // measurement: the scale's inverse, measured model drop over clean.
        const long double threshold
            = std::min(static_cast<long double>(query.factor) * clean, static_cast<long double>(query.limit));
        answer.changeAtDrop = storeAsDouble(threshold * static_cast<long double>(answer.measured.pressureDrop) / clean);
    } catch (const OverflowError&) {
        return fault(std::string(ServiceScaledOverflowMessage));
    }
    answer.cleanOverLimitText = formatResult(answer.cleanOverLimit, decimalSymbol);
    answer.changeAtDropText = formatResult(answer.changeAtDrop, decimalSymbol);
    if (clean > query.limit)
        answer.element = ElementVerdict::Undersized;
    answer.verdict = Verdict::Computed;
    return answer;
}

std::string_view elementVerdictText(ElementVerdict verdict)
{
    switch (verdict) {
    case ElementVerdict::Keep:
        break;
    case ElementVerdict::Change:
        return ChangeElementText;
    case ElementVerdict::Undersized:
        return UndersizedText;
    }
    return KeepElementText;
}

} // namespace tervalo
