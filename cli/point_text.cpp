#include "cli/point_text.h"

#include "core/errors.h"
#include "core/number_text.h"

#include <array>

namespace tervalo::cli {

namespace {

std::string quoted(std::string_view text)
{
    std::string result = "'";
    result.append(text);
    result += '\'';
    return result;
}

template <typename Rows> std::string labelList(const Rows& rows)
{
    std::string list;
    for (const auto& row : rows) {
        if (!list.empty())
            list += ", ";
        list.append(row.label);
    }
    return list;
}

} // namespace

FilterKind readFilterKind(std::string_view text)
{
    if (text == "straight" || text == "0")
        return FilterKind::Straight;
    if (text == "angled" || text == "1")
        return FilterKind::Angled;
    throw UnknownLabelError(
        quoted(text) + " is not a filter type; the filter types are straight (or 0) and angled (or 1).");
}

std::string_view filterName(FilterKind kind)
{
    return kind == FilterKind::Angled ? "angled" : "straight";
}

int readSizePosition(FilterKind kind, std::string_view label)
{
    if (label.empty())
        return NoPosition;
    const int position = findSize(kind, label);
    if (position == NoPosition) {
        throw UnknownLabelError(quoted(label) + " is not a size of the " + std::string(filterName(kind))
            + " filter; its sizes are " + labelList(sizeTable(kind)) + ".");
    }
    return position;
}

int readMediumPosition(std::string_view label)
{
    if (label.empty())
        return NoPosition;
    const int position = findMedium(label);
    if (position == NoPosition)
        throw UnknownLabelError(quoted(label) + " is not a medium; the media are " + labelList(MediumTable) + ".");
    return position;
}

OperatingPoint readOperatingPoint(const PointTexts& texts)
{
    const FilterKind kind = readFilterKind(texts.filter);
    // Braced initialisers are evaluated left to right, so a bad size is reported before a bad
    // medium.
    return { kind, readSizePosition(kind, texts.size), readMediumPosition(texts.medium), texts.fields };
}

void answerPoint(const PointTexts& texts, char32_t decimalSymbol, Answer& answer)
{
    answer.verdict = Verdict::Incomplete;
    answer.pressureDrop.clear();
    answer.velocity.clear();
    answer.message.clear();
    try {
        const OperatingPoint point = readOperatingPoint(texts);
        // A batch may hold many mistyped numbers; answering them without
        // throwing keeps it fast. The fields before the bad one are still
        // read first, since a value out of range there is the fault the
        // window reports.
        const std::array<std::string_view, 3> fields { point.fields.flow, point.fields.pressure,
            point.fields.temperature };
        std::size_t bad = 0;
        while (bad < fields.size() && (fields[bad].empty() || isNumberSyntax(fields[bad], decimalSymbol)))
            ++bad;
        if (bad < fields.size()) {
            for (std::size_t i = 0; i < bad; ++i) {
                if (!fields[i].empty())
                    enterNumber(fields[i], decimalSymbol);
            }
            answer.message = withClosingPeriod(ConversionError(fields[bad]).what());
            return;
        }
        const Evaluation result = evaluate(point, decimalSymbol);
        if (result.verdict == Verdict::Computed) {
            answer.verdict = Verdict::Computed;
            answer.pressureDrop = result.pressureDrop;
            answer.velocity = result.velocity;
        } else {
            answer.message = IncompleteWarning;
        }
    } catch (const CalculationError& error) {
        answer.message = withClosingPeriod(error.what());
    } catch (const UnknownLabelError& error) {
        answer.message = error.what();
    }
}

} // namespace tervalo::cli
