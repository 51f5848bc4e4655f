#include "cli/io/point_text.h"

#include "cli/texts.h"
#include "core/filter_catalogue.h"
#include "core/messages.h"

#include <algorithm>
#include <string>

namespace tervalo::cli {

namespace {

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
    const auto types = filterTypes();
    for (const FilterRow& type : types) {
        if (text == type.name)
            return type.kind;
    }
    // A type by its place, in digits without a leading zero.
    if (!text.empty() && text.size() <= 9 && (text.size() == 1 || text[0] != '0')
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::size_t index = 0;
        for (const char c : text)
            index = index * 10 + static_cast<std::size_t>(c - '0');
        if (index < types.size())
            return types[index].kind;
    }
    std::string names;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::string index = std::to_string(i);
        if (i > 0)
            names += i + 1 < types.size() ? std::string_view(", ") : textOf(&Texts::lastAnd);
        names += textOf(&Texts::filterWithIndex, { types[i].name, index });
    }
    throw UnknownLabelError(textOf(&Texts::notFilterType, { quoted(text), names }));
}

std::string_view filterName(FilterKind kind)
{
    return filterRow(kind).name;
}

int readSizePosition(FilterKind kind, std::string_view label)
{
    if (label.empty())
        return NoPosition;
    const int position = findSize(kind, label);
    if (position == NoPosition) {
        throw UnknownLabelError(
            textOf(&Texts::notSize, { quoted(label), filterName(kind), labelList(sizeTable(kind)) }));
    }
    return position;
}

int readMediumPosition(std::string_view label)
{
    if (label.empty())
        return NoPosition;
    const int position = findMedium(label);
    if (position == NoPosition)
        throw UnknownLabelError(textOf(&Texts::notMedium, { quoted(label), labelList(MediumTable) }));
    return position;
}

OperatingPoint readOperatingPoint(const PointTexts& texts)
{
    const FilterKind kind = readFilterKind(texts.filter);
    return { kind, readSizePosition(kind, texts.size), readMediumPosition(texts.medium), texts.fields };
}

void answerTexts(const PointTexts& texts, std::optional<double> relativeDensity, std::optional<double> atmosphere,
    char32_t decimalSymbol, PointAnswer& answer, PressureDropModel model)
{
    OperatingPoint point;
    try {
        point.filter = readFilterKind(texts.filter);
        point.sizePosition = readSizePosition(point.filter, texts.size);
        // A gas of one's own names no row of the list.
        if (!relativeDensity)
            point.mediumPosition = readMediumPosition(texts.medium);
    } catch (const UnknownLabelError& error) {
        answer = PointAnswer {};
        answer.verdict = Verdict::Fault;
        answer.message = error.message();
        return;
    }
    point.relativeDensity = relativeDensity;
    point.atmosphere = atmosphere;
    point.fields = texts.fields;
    point.model = model;
    answerPoint(point, decimalSymbol, answer);
}

void answerTexts(const PointTexts& texts, double relativeDensity, char32_t decimalSymbol, PointAnswer& answer)
{
    answerTexts(texts, relativeDensity, std::nullopt, decimalSymbol, answer);
}

void answerTexts(const PointTexts& texts, char32_t decimalSymbol, PointAnswer& answer)
{
    answerTexts(texts, std::nullopt, std::nullopt, decimalSymbol, answer);
}

} // namespace tervalo::cli
