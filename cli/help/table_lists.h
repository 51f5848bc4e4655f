#pragma once

// The phrases of the help texts that name what the core's tables hold: the
// filter types, their sizes and the media. Written from the tables, so that a
// row added to one is named wherever the help lists them.

#include <string>
#include <string_view>

namespace tervalo::cli {

// "straight or angled": every filter type's name.
std::string filterNames();
// "0 and 1": every filter type's index, which the FILTER value also takes.
std::string filterIndices();
// "both" for two filter types, "all" for more.
std::string everyFilterOf();
// "both filter types" for two, "every filter type" for more.
std::string everyFilterType();
// "DN25, DN50, DN80, DN100, and DN150 for the straight filter only": every
// size, and which filter types have it where not all of them do.
std::string sizeChoices();
// "Zrak, Zemni plin, Metan, Propan or Butan": every medium's label.
std::string mediumNames();

// One value's entry in a help's list of values: two spaces, the name in a
// column of 13, the text wrapped under it within 78 columns.
std::string valueEntry(std::string_view name, std::string_view text);

} // namespace tervalo::cli
