// Writes what the build makes from the core's tables:
//
//     tervalo_table_texts pictures FILE
//         the filter pictures' names, one a line; a file that already holds
//         them is left alone, so that the pictures are drawn again only when
//         the names change
//     tervalo_table_texts fill TEMPLATE OUTPUT CATALOGUE.ts
//         TEMPLATE with each @@key@@ replaced by the list it names (below);
//         the window's English catalogue gives the English names of the
//         gases and of the filter types
//     tervalo_table_texts check|update CATALOGUE.ts FILE...
//         the parts of a Markdown FILE marked
//             <!-- tables: key -->the list<!-- end -->
//         compared with the lists they name (check: each that differs is
//         named, exit status 1), or written again with them (update); the
//         line breaks inside a part do not count
//
// A line that begins with @@wrap N@@ begins a paragraph (up to the next blank
// line) that is filled again within N columns once the lists are in, so that
// a longer list keeps the text's width.

#include "core/calculator.h"
#include "core/filter_catalogue.h"
#include "core/messages.h"
#include "core/plain_letters.h"
#include "core/units.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A unit table's names as typed, "`bar`, `mbar` ... or `psi`".
template <typename Unit> std::string unitNames(std::span<const tervalo::UnitRow<Unit>> table)
{
    std::vector<std::string> names;
    for (const tervalo::UnitRow<Unit>& row : table)
        names.push_back("`" + std::string(row.name) + "`");
    return tervalo::listed(names, "or");
}

using tervalo::filled;
using tervalo::FilterRow;
using tervalo::FilterTable;
using tervalo::listed;
using tervalo::MediumRow;
using tervalo::MediumTable;
using tervalo::withArticle;

std::optional<std::string> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeFile(const char* path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

bool writeIfChanged(const char* path, const std::string& text)
{
    return readFile(path) == text || writeFile(path, text);
}

// A text for the man page's roff: a backslash doubled, a letter beyond ASCII
// as \[uXXXX].
std::string roff(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += byte == '\\' ? "\\\\" : std::string(1, static_cast<char>(byte));
            ++i;
            continue;
        }
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        char32_t code = byte & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\[u%04X]", static_cast<unsigned>(code));
        out += escape;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The text that a context of the window's catalogue gives a source text, or
// nothing where it has no finished translation. The catalogue is lupdate's
// XML, one element a line, the texts escaped as lupdate escapes them.
std::optional<std::string> english(const std::string& catalogue, std::string_view context, std::string_view source)
{
    const auto escaped = [](std::string_view text) {
        std::string out;
        for (const char c : text)
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        return out;
    };
    const std::size_t start = catalogue.find("<name>" + escaped(context) + "</name>");
    const std::size_t end = catalogue.find("</context>", start);
    if (start == std::string::npos || end == std::string::npos)
        return std::nullopt;
    const std::size_t at = catalogue.find("<source>" + escaped(source) + "</source>", start);
    const std::size_t close = catalogue.find("</message>", at);
    if (at > end || close == std::string::npos)
        return std::nullopt;
    const std::string_view open = "<translation>";
    const std::size_t from = catalogue.find(open, at);
    const std::size_t to = catalogue.find("</translation>", from);
    if (from > close || to > close)
        return std::nullopt;
    std::string text = catalogue.substr(from + open.size(), to - from - open.size());
    constexpr std::string_view entities[][2] = { { "&lt;", "<" }, { "&gt;", ">" }, { "&amp;", "&" } };
    for (const auto& [entity, letter] : entities)
        for (std::size_t k = text.find(entity); k != std::string::npos; k = text.find(entity, k + 1))
            text.replace(k, entity.size(), letter);
    return text;
}

// The English label of each gas from the window's catalogue, as a word in a
// sentence ("natural gas"); a gas without one keeps its label.
std::vector<std::string> englishGases(const std::string& catalogue)
{
    std::vector<std::string> names;
    for (const MediumRow& medium : MediumTable) {
        std::string name = english(catalogue, "MediumTable", medium.label).value_or(std::string(medium.label));
        if (name != medium.label && !name.empty() && static_cast<unsigned char>(name[0]) < 0x80)
            name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        names.push_back(name);
    }
    return names;
}

std::string capitalised(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Words joined by commas alone.
std::string joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words)
        out += (out.empty() ? "" : ", ") + word;
    return out;
}

std::map<std::string, std::string> lists(const std::string& catalogue)
{
    std::vector<std::string> articled, names, ranged, titled, codes, indices, ranges, media;
    std::string pages;
    for (const FilterRow& filter : FilterTable) {
        const std::string name(filter.name);
        const std::string range
            = std::string(filter.sizes.front().label) + " to " + std::string(filter.sizes.back().label);
        articled.push_back(withArticle(name));
        names.push_back(name);
        ranged.push_back(withArticle(name) + " filter (" + range + ")");
        titled.push_back(
            withArticle(english(catalogue, "FilterTable", filter.title).value_or(std::string(filter.title))) + " ("
            + range + ")");
        codes.push_back("`" + name + "`");
        indices.push_back("`" + std::to_string(static_cast<int>(filter.kind)) + "`");
        ranges.push_back(name + " filters from " + range);
        std::vector<std::string> sizes;
        for (const tervalo::SizeRow& size : filter.sizes)
            sizes.emplace_back(size.label);
        const bool last = &filter == &FilterTable.back();
        pages += ".TP\n.B " + roff(filter.title) + "\nthe " + roff(name) + " filter, in the sizes "
            + listed(sizes, "and") + (last ? "." : ";") + "\n";
    }
    for (const MediumRow& medium : MediumTable)
        media.emplace_back(medium.label);
    std::string plainLetters;
    for (const tervalo::PlainLetter& letter : tervalo::PlainLetters) {
        char request[32];
        std::snprintf(
            request, sizeof request, ".fchar \\[u%04X] %c\n", static_cast<unsigned>(letter.letter), letter.plain);
        plainLetters += request;
    }
    // The ranges are joined by commas alone: "Straight filters from DN25 to
    // DN150, angled filters from DN25 to DN100".
    const std::string rangesText = joined(ranges);
    return {
        { "filters, a or an", listed(articled, "or") },
        { "filters and", listed(names, "and") },
        { "filters with their sizes, a or an", listed(ranged, "or") },
        { "filter titles in English with their sizes, a or an", listed(titled, "or") },
        { "filters as typed, or", listed(codes, "or") + " (or " + joined(indices) + ")" },
        { "filter ranges", capitalised(rangesText) },
        { "filter pages, roff", pages.substr(0, pages.empty() ? 0 : pages.size() - 1) },
        { "every filter", FilterTable.size() == 2 ? "both filters" : "every filter type" },
        { "media or, roff", roff(listed(media, "or")) },
        { "plain letters, roff", plainLetters.substr(0, plainLetters.empty() ? 0 : plainLetters.size() - 1) },
        { "gases in English, or", listed(englishGases(catalogue), "or") },
        { "flow units as typed, or", unitNames<tervalo::FlowUnit>(tervalo::FlowUnits) },
        { "pressure units as typed, or", unitNames<tervalo::PressureUnit>(tervalo::PressureUnits) },
        { "temperature units as typed, or", unitNames<tervalo::TemperatureUnit>(tervalo::TemperatureUnits) },
        { "drop units as typed, or", unitNames<tervalo::DropUnit>(tervalo::DropUnits) },
        { "velocity units as typed, or", unitNames<tervalo::VelocityUnit>(tervalo::VelocityUnits) },
        { "Gases in English, and", capitalised(listed(englishGases(catalogue), "and")) },
    };
}

std::optional<std::string> fill(const std::string& text, const std::map<std::string, std::string>& values)
{
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t open = text.find("@@", at);
        if (open == std::string::npos) {
            out.append(text, at);
            break;
        }
        const std::size_t close = text.find("@@", open + 2);
        if (close == std::string::npos) {
            std::cerr << "tervalo_table_texts: an @@ without its closing @@\n";
            return std::nullopt;
        }
        const std::string key = text.substr(open + 2, close - open - 2);
        out.append(text, at, open - at);
        if (key.starts_with("wrap ")) {
            out += "\x01" + key.substr(5) + "\x01"; // filled below, once the lists are in
        } else {
            const auto value = values.find(key);
            if (value == values.end()) {
                std::cerr << "tervalo_table_texts: no list named @@" << key << "@@\n";
                return std::nullopt;
            }
            out += value->second;
        }
        at = close + 2;
    }
    std::string result;
    for (std::size_t at = 0;;) {
        const std::size_t mark = out.find('\x01', at);
        if (mark == std::string::npos) {
            result.append(out, at);
            return result;
        }
        result.append(out, at, mark - at);
        const std::size_t markEnd = out.find('\x01', mark + 1);
        const std::size_t width = std::stoul(out.substr(mark + 1, markEnd - mark - 1));
        std::size_t end = out.find("\n\n", markEnd);
        end = end == std::string::npos ? out.size() : end + 1;
        result += filled(out.substr(markEnd + 1, end - markEnd - 1), width);
        at = end;
    }
}

// A Markdown text's parts that hold a list, between <!-- tables: key --> and
// <!-- end -->.
struct ListPart {
    std::string key;
    std::size_t begin; // the list's first byte
    std::size_t end; // one past its last
};

constexpr std::string_view PartOpen = "<!-- tables: ";
constexpr std::string_view PartOpenEnd = " -->";
constexpr std::string_view PartClose = "<!-- end -->";

std::optional<std::vector<ListPart>> listParts(const std::string& text, const char* path)
{
    std::vector<ListPart> parts;
    for (std::size_t at = text.find(PartOpen); at != std::string::npos; at = text.find(PartOpen, at)) {
        const std::size_t keyEnd = text.find(PartOpenEnd, at);
        const std::size_t close = keyEnd == std::string::npos ? keyEnd : text.find(PartClose, keyEnd);
        if (close == std::string::npos || text.find(PartOpen, at + 1) < close) {
            std::cerr << "tervalo_table_texts: " << path << ": a " << PartOpen << "... --> without its " << PartClose
                      << '\n';
            return std::nullopt;
        }
        const std::size_t begin = keyEnd + PartOpenEnd.size();
        parts.push_back({ text.substr(at + PartOpen.size(), keyEnd - at - PartOpen.size()), begin, close });
        at = close + PartClose.size();
    }
    return parts;
}

// Every run of spaces and line breaks as one space: a list may be broken
// across lines.
std::string oneLine(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (!space)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

enum class PartAction { Check, Update };

// Checks the marked parts of a file against the lists, or writes the file
// again with the lists in them; false for a part that differs (checking), an
// unknown key or a file that cannot be read or written.
bool compareParts(const char* path, const std::map<std::string, std::string>& values, PartAction action)
{
    const auto text = readFile(path);
    if (!text) {
        std::cerr << "tervalo_table_texts: cannot read " << path << '\n';
        return false;
    }
    const auto parts = listParts(*text, path);
    if (!parts)
        return false;
    bool agrees = true;
    std::string written;
    std::size_t at = 0;
    for (const ListPart& part : *parts) {
        const auto value = values.find(part.key);
        if (value == values.end()) {
            std::cerr << "tervalo_table_texts: " << path << ": no list named \"" << part.key << "\"\n";
            return false;
        }
        const std::string_view shown = std::string_view(*text).substr(part.begin, part.end - part.begin);
        written.append(*text, at, part.begin - at);
        written.append(oneLine(shown) == value->second ? std::string(shown) : value->second);
        at = part.end;
        if (action == PartAction::Check && oneLine(shown) != value->second) {
            std::cerr << path << ": the list \"" << part.key << "\" reads \"" << oneLine(shown)
                      << "\", and the tables give \"" << value->second
                      << "\" (the update_table_lists target writes it)\n";
            agrees = false;
        }
    }
    written.append(*text, at);
    if (action == PartAction::Update && !writeIfChanged(path, written)) {
        std::cerr << "tervalo_table_texts: cannot write " << path << '\n';
        return false;
    }
    return agrees;
}

std::string pictureNames()
{
    std::string out;
    for (const FilterRow& filter : FilterTable)
        out.append(filter.picture.name).append("\n");
    // A filter file's type without a picture of its own.
    out.append(tervalo::PlainFilterPicture).append("\n");
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (argc == 3 && what == "pictures") {
        if (writeIfChanged(argv[2], pictureNames()))
            return 0;
        std::cerr << "tervalo_table_texts: cannot write " << argv[2] << '\n';
        return 1;
    }
    if (argc == 5 && what == "fill") {
        const auto text = readFile(argv[2]);
        const auto catalogue = readFile(argv[4]);
        if (!text || !catalogue) {
            std::cerr << "tervalo_table_texts: cannot read " << (text ? argv[4] : argv[2]) << '\n';
            return 1;
        }
        const auto result = fill(*text, lists(*catalogue));
        if (!result)
            return 1;
        if (writeFile(argv[3], *result))
            return 0;
        std::cerr << "tervalo_table_texts: cannot write " << argv[3] << '\n';
        return 1;
    }
    if (argc >= 4 && (what == "check" || what == "update")) {
        const auto catalogue = readFile(argv[2]);
        if (!catalogue) {
            std::cerr << "tervalo_table_texts: cannot read " << argv[2] << '\n';
            return 1;
        }
        const auto values = lists(*catalogue);
        bool agrees = true;
        for (int i = 3; i < argc; ++i)
            agrees = compareParts(argv[i], values, what == "check" ? PartAction::Check : PartAction::Update) && agrees;
        return agrees ? 0 : 1;
    }
    std::cerr << "usage: tervalo_table_texts pictures FILE\n"
                 "       tervalo_table_texts fill TEMPLATE OUTPUT CATALOGUE.ts\n"
                 "       tervalo_table_texts check|update CATALOGUE.ts FILE...\n";
    return 64;
}
