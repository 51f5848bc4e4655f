#pragma once

// The texts that name the core's tables and the batch's columns, as the
// tool's messages and headers list them, built from the tables themselves so
// that a new gas, filter type or column needs no test edited.

#include "cli/commands/batch_rows.h"
#include "core/calculator.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tervalo::test {

// "Zrak, Zemni plin, ...".
inline std::string mediaList()
{
    std::string list;
    for (const MediumRow& medium : MediumTable)
        list.append(list.empty() ? "" : ", ").append(medium.label);
    return list;
}

// "DN25, DN50, ...", the sizes of one filter type.
inline std::string sizeList(FilterKind kind)
{
    std::string list;
    for (const SizeRow& size : filterRow(kind).sizes)
        list.append(list.empty() ? "" : ", ").append(size.label);
    return list;
}

// The sizes of every filter type together.
inline std::size_t sizeCount()
{
    std::size_t count = 0;
    for (const FilterRow& filter : FilterTable)
        count += filter.sizes.size();
    return count;
}

// How many of the filter types' sizes carry one of these labels.
inline int sizesLabelled(std::initializer_list<std::string_view> labels)
{
    int count = 0;
    for (const FilterRow& filter : FilterTable) {
        for (const SizeRow& size : filter.sizes)
            count += std::find(labels.begin(), labels.end(), size.label) != labels.end();
    }
    return count;
}

// "straight (or 0) and angled (or 1)".
inline std::string filterTypeList()
{
    std::string list;
    for (std::size_t i = 0; i < FilterTable.size(); ++i) {
        if (i > 0)
            list += i + 1 < FilterTable.size() ? ", " : " and ";
        list.append(FilterTable[i].name).append(" (or ").append(std::to_string(i)).append(")");
    }
    return list;
}

// "pressure_drop,velocity,message".
inline std::string batchResultHeader()
{
    std::string header;
    for (const cli::Column& column : cli::batchResultColumns())
        header.append(header.empty() ? "" : ",").append(column.name);
    return header;
}

// The batch output's header line, LF included, for input with the first
// inputColumns of the input's columns.
inline std::string batchHeader(std::size_t inputColumns)
{
    std::string header;
    for (std::size_t i = 0; i < inputColumns; ++i)
        header.append(cli::BatchInputColumns.at(i)).append(",");
    return header + batchResultHeader() + "\n";
}

} // namespace tervalo::test
