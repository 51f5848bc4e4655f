#include "core/sizing.h"

#include "core/filter_catalogue.h"
#include "core/messages.h"

#include <algorithm>

namespace tervalo {

namespace {

// A number field's inputs are all the same for each size, so the fault of one
// is the fault of all; so is a gate that a size cannot open.
bool sharedBySizes(const PointAnswer& answer)
{
    return answer.verdict == Verdict::Incomplete || answer.faultStage == FaultStage::Entry;
}

SizingOutcome everySize(const SizingRequest& request)
{
    SizingTable table;
    table.smallest.resize(filterTypes().size());
    bool allShared = true;
    for (const FilterRow& filter : filterTypes()) {
        for (std::size_t position = 0; position < filter.sizes.size(); ++position) {
            SizingRow& row = table.rows.emplace_back();
            row.kind = filter.kind;
            row.size = filter.sizes[position].label;
            OperatingPoint point = request.point;
            point.filter = filter.kind;
            point.sizePosition = static_cast<int>(position);
            answerPoint(point, request.decimalSymbol, row.answer);
            if (row.answer.faultStage == FaultStage::Entry)
                return { std::nullopt, row.answer.message };
            allShared = allShared && sharedBySizes(row.answer);
            row.withinLimits = withinLimits(row.answer, limitsOf(filter.kind, request.limits));
            table.allComputed = table.allComputed && row.answer.verdict == Verdict::Computed;
        }
    }
    if (allShared && !table.rows.empty())
        return { std::nullopt, table.rows.front().answer.message };
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto kind = static_cast<std::size_t>(table.rows[i].kind);
        if (table.rows[i].withinLimits && !table.smallest[kind])
            table.smallest[kind] = i;
    }
    return { std::move(table), {} };
}

} // namespace

SizingOutcome sizeEveryFilter(const SizingRequest& request)
{
    // A value beyond a unit's range comes before a label not in the list,
    // and both before any size.
    if (!request.inputFault.empty())
        return { std::nullopt, request.inputFault };
    SizingOutcome outcome = everySize(request);
    // Where the results no longer grow with the flow (a drop divided by
    // 273 + T of 0 or below, or by a pressure of 0 or below), no size is the
    // smallest: refused as the largest flow refuses it, unless a field that
    // cannot be read came first.
    if (outcome.table || outcome.sharedMessage == IncompleteWarning) {
        std::string_view refusal;
        if (request.temperature && !(*request.temperature > -273.0))
            refusal = MaxFlowTemperatureMessage;
        else if (request.absolutePressure && !(*request.absolutePressure > 0.0))
            refusal = MaxFlowPressureMessage;
        if (!refusal.empty()) {
            outcome.table.reset();
            outcome.sharedMessage = std::string(refusal);
        }
    }
    return outcome;
}

LargestFlows largestFlowPerSize(const LargestFlowRequest& request)
{
    LargestFlows flows;
    // A fault that no size changes is reported once for the run: the input
    // fault, then no medium, then a value that cannot be read.
    flows.sharedMessage = request.inputFault;
    if (flows.sharedMessage.empty() && request.relativeDensity == 0.0)
        flows.sharedMessage = std::string(IncompleteWarning);
    std::optional<double> temperature;
    if (flows.sharedMessage.empty()) {
        flows.sharedMessage = request.unread;
        temperature = request.temperature;
    }
    if (!request.absolutePressure || !temperature)
        return flows;
    for (const FilterRow& filter : filterTypes()) {
        for (std::size_t position = 0; position < filter.sizes.size(); ++position) {
            const MaxFlowQuery query { filter.kind, static_cast<int>(position), request.relativeDensity,
                *request.absolutePressure, *temperature, limitsOf(filter.kind, request.limits), request.model };
            flows.rows.push_back({ &filter, &filter.sizes[position], maxFlow(query, request.decimalSymbol) });
        }
    }
    // Inputs no size changes are reported once, not in every row.
    const MaxFlowAnswer& first = flows.rows.front().answer;
    if (first.verdict != Verdict::Computed && first.atFlow.message.empty()
        && std::all_of(flows.rows.begin(), flows.rows.end(),
            [&first](const LargestFlowRow& row) { return row.answer.message == first.message; })) {
        flows.sharedMessage = first.message;
        flows.rows.clear();
    }
    return flows;
}

std::optional<OtherSmallest> otherModelSmallest(
    const SizingRequest& request, const SizingTable& table, PressureDropModel other)
{
    SizingRequest otherRequest = request;
    otherRequest.point.model = other;
    const SizingOutcome outcome = sizeEveryFilter(otherRequest);
    if (!outcome.table)
        return std::nullopt;
    const auto size = [](const SizingTable& of, std::size_t kind) {
        const auto index = kind < of.smallest.size() ? of.smallest[kind] : std::nullopt;
        return index ? std::optional<std::string>(of.rows[*index].size) : std::nullopt;
    };
    OtherSmallest smallest;
    for (const FilterRow& filter : filterTypes()) {
        const auto kind = static_cast<std::size_t>(filter.kind);
        smallest.byKind.resize(std::max(smallest.byKind.size(), kind + 1));
        smallest.byKind[kind] = size(*outcome.table, kind);
        smallest.sizes.push_back({ std::string(filter.name), smallest.byKind[kind] });
        smallest.same = smallest.same && smallest.byKind[kind] == size(table, kind);
    }
    return smallest;
}

} // namespace tervalo
