// The manual page of tervalo-calc, written from the help texts.
//
// A footer of the help is read as its layout shows it: paragraphs apart by
// blank lines; a line ending in ':' at the margin over indented lines titles
// a section; within one, a short term and a gap of two spaces (or a term
// whose continuation lines start in the description's column) make a list
// item, lines beginning "- " a bulleted list, an indented line with deeper
// ones under it a tagged paragraph, and lines beginning with the tool's name
// commands, kept line for line.

#include "cli/commands/commands.h"
#include "cli/texts.h"
#include "cli/help/tool_outline.h"
#include "cli/io/utf8.h"
#include "core/plain_letters.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

#ifndef TERVALO_VERSION
#define TERVALO_VERSION ""
#endif

namespace tervalo::cli {

namespace {

struct Line {
    std::size_t indent = 0;
    std::string text;
};

struct Section {
    std::string title; // empty for a paragraph at the margin
    std::vector<Line> body; // relative to the body's own margin
};

std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.remove_suffix(1);
        const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
        lines.push_back({ indent, std::string(line.substr(indent)) });
        start = end + 1;
    }
    return lines;
}

std::vector<Line> withoutCommonIndent(std::vector<Line> lines)
{
    std::size_t common = std::string::npos;
    for (const Line& line : lines)
        common = std::min(common, line.indent);
    for (Line& line : lines)
        line.indent -= common;
    return lines;
}

std::vector<Section> sectionsOf(std::string_view footer)
{
    std::vector<Section> sections;
    std::vector<Line> paragraph;
    const auto close = [&] {
        if (paragraph.empty())
            return;
        const bool titled = paragraph.size() > 1 && paragraph[0].indent == 0 && paragraph[0].text.back() == ':'
            && std::all_of(paragraph.begin() + 1, paragraph.end(), [](const Line& l) { return l.indent > 0; });
        if (titled) {
            std::string title = paragraph[0].text;
            title.pop_back();
            sections.push_back({ title, withoutCommonIndent({ paragraph.begin() + 1, paragraph.end() }) });
        } else {
            sections.push_back({ "", withoutCommonIndent(paragraph) });
        }
        paragraph.clear();
    };
    for (Line& line : linesOf(footer)) {
        if (line.text.empty())
            close();
        else
            paragraph.push_back(std::move(line));
    }
    close();
    return sections;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isBullet(const Line& line)
{
    return startsWith(line.text, "- ") || startsWith(line.text, "* ");
}

bool isOptionWord(std::string_view word)
{
    if (startsWith(word, "--"))
        word.remove_prefix(2);
    else if (startsWith(word, "-"))
        word.remove_prefix(1);
    else
        return false;
    if (word.empty())
        return true; // "-" (standard input) and "--" are typed too
    const bool letter = (word[0] >= 'a' && word[0] <= 'z') || (word[0] >= 'A' && word[0] <= 'Z');
    return letter && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// What the text of the page knows of the tool, for setting words in bold
// (what is typed as it stands) and italics (what stands for a value).
struct Vocabulary {
    std::string program;
    std::vector<std::string> subcommands;
    std::vector<std::string> placeholders;

    bool isSubcommand(std::string_view word) const
    {
        return std::find(subcommands.begin(), subcommands.end(), word) != subcommands.end();
    }
    bool isPlaceholder(std::string_view word) const
    {
        return std::find(placeholders.begin(), placeholders.end(), word) != placeholders.end();
    }
};

enum class Dashes { AsHyphens, AsMinus };

// Text for troff: backslashes, quotes and characters beyond ASCII escaped,
// hyphens as \- where they are typed (options, commands).
std::string escaped(std::string_view text, Dashes dashes)
{
    std::string out;
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        if (c < 0x80) {
            switch (c) {
            case '\\':
                out += "\\e";
                break;
            case '-':
                out += dashes == Dashes::AsMinus ? "\\-" : "-";
                break;
            case '\'':
                out += "\\(aq";
                break;
            case '`':
                out += "\\(ga";
                break;
            default:
                out += static_cast<char>(c);
            }
            text.remove_prefix(1);
            continue;
        }
        // By code point, which groff reads whatever the page's encoding; a
        // byte that is not UTF-8 is taken as Latin-1 rather than dropped.
        const std::optional<char32_t> character = firstCharacter(text);
        char code[16];
        std::snprintf(code, sizeof code, "\\[u%04X]", static_cast<unsigned>(character ? *character : c));
        out += code;
        text.remove_prefix(!character ? 1 : *character < 0x800 ? 2 : *character < 0x10000 ? 3 : 4);
    }
    return out;
}

// A line of input that troff would take for a request is protected.
std::string textLine(std::string line)
{
    if (!line.empty() && (line[0] == '.' || line[0] == '\''))
        line.insert(0, "\\&");
    return line;
}

std::string bold(const std::string& text)
{
    return "\\fB" + text + "\\fR";
}
std::string italic(const std::string& text)
{
    return "\\fI" + text + "\\fR";
}

// A word split into its punctuation and what it says: "'--help'," is
// "'", "--help" and "',".
struct WordParts {
    std::string_view lead, core, trail;
};

WordParts partsOf(std::string_view word)
{
    const std::size_t begin = std::min(word.find_first_not_of("([{\"'"), word.size());
    std::size_t end = word.size();
    while (end > begin && std::string_view(")]}\"',.;:").find(word[end - 1]) != std::string_view::npos)
        --end;
    return { word.substr(0, begin), word.substr(begin, end - begin), word.substr(end) };
}

std::vector<std::string_view> wordsOf(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(' ', start)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// Running text: options and the tool's name (with a subcommand after it) in
// bold, the names of values in italics, everything else as written.
std::string proseLine(std::string_view text, const Vocabulary& words)
{
    std::string out;
    const std::vector<std::string_view> list = wordsOf(text);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ' ';
        const WordParts parts = partsOf(list[i]);
        std::string core;
        if (parts.core == words.program) {
            core = escaped(parts.core, Dashes::AsMinus);
            // "tervalo-calc point" is typed as a whole.
            if (parts.trail.empty() && i + 1 < list.size()) {
                const WordParts next = partsOf(list[i + 1]);
                if (next.lead.empty() && words.isSubcommand(next.core)) {
                    out += escaped(parts.lead, Dashes::AsHyphens)
                        + bold(core + " " + escaped(next.core, Dashes::AsMinus))
                        + escaped(next.trail, Dashes::AsHyphens);
                    ++i;
                    continue;
                }
            }
            core = bold(core);
        } else if (isOptionWord(parts.core)) {
            core = bold(escaped(parts.core, Dashes::AsMinus));
        } else if (words.isPlaceholder(parts.core)) {
            core = italic(escaped(parts.core, Dashes::AsHyphens));
        } else if (startsWith(parts.core, "-")) {
            core = escaped(parts.core, Dashes::AsMinus); // a value such as -.5
        } else {
            core = escaped(parts.core, Dashes::AsHyphens);
        }
        out += escaped(parts.lead, Dashes::AsHyphens) + core + escaped(parts.trail, Dashes::AsHyphens);
    }
    return out;
}

// A usage: what is typed in bold, the names of values in italics, brackets
// and dots roman.
std::string usageLine(std::string_view text, const Vocabulary& words)
{
    std::string out;
    for (const std::string_view word : wordsOf(text)) {
        if (!out.empty())
            out += ' ';
        std::size_t begin = 0;
        while (begin < word.size() && (word[begin] == '[' || word[begin] == '('))
            ++begin;
        std::size_t end = word.size();
        while (end > begin && std::string_view("])|;,.").find(word[end - 1]) != std::string_view::npos)
            --end;
        const std::string_view core = word.substr(begin, end - begin);
        std::string shown = escaped(core, Dashes::AsMinus);
        if (core.empty())
            shown = "";
        else if (core == words.program || isOptionWord(core) || words.isSubcommand(core))
            shown = bold(shown);
        else if (words.isPlaceholder(core) || std::all_of(core.begin(), core.end(), [](char c) {
                     return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                 }))
            shown = italic(shown);
        out += escaped(word.substr(0, begin), Dashes::AsHyphens) + shown + escaped(word.substr(end), Dashes::AsHyphens);
    }
    return out;
}

bool isCommandLine(const Line& line, const Vocabulary& words)
{
    return line.text == words.program || startsWith(line.text, words.program + " ");
}

// The description column of a list item on this line, when it is one: a
// short term, then two spaces; or a term of one word ending where the list's
// descriptions start (column, from its first item, or from the line after).
std::optional<std::size_t> listColumn(
    const std::vector<Line>& lines, std::size_t i, std::optional<std::size_t> column, const Vocabulary& words)
{
    const std::string& text = lines[i].text;
    if (lines[i].indent != 0 || isCommandLine(lines[i], words) || isBullet(lines[i]))
        return std::nullopt;
    const std::size_t gap = text.find("  ");
    if (gap != std::string::npos && gap > 0 && gap <= 24) {
        const std::size_t start = text.find_first_not_of(' ', gap);
        if (start != std::string::npos)
            return start;
    }
    const auto oneWordTerm = [&text](std::size_t at) {
        return at > 1 && at < text.size() && text[at - 1] == ' ' && text[at] != ' '
            && text.substr(0, at - 1).find(' ') == std::string::npos;
    };
    if (column)
        return oneWordTerm(*column) ? column : std::nullopt;
    if (i + 1 < lines.size()) {
        const Line& next = lines[i + 1];
        if (next.indent > 0 && !isBullet(next) && !isCommandLine(next, words) && oneWordTerm(next.indent))
            return next.indent;
    }
    return std::nullopt;
}

class PageWriter {
public:
    explicit PageWriter(Vocabulary words) : m_words(std::move(words)) { }

    void request(const std::string& line) { m_out += line + "\n"; }
    void text(const std::string& line) { m_out += textLine(line) + "\n"; }
    void prose(std::string_view line) { text(proseLine(line, m_words)); }
    const Vocabulary& words() const { return m_words; }
    const std::string& page() const { return m_out; }

    // The body of a section, its lines relative to its margin.
    void body(const std::vector<Line>& lines)
    {
        std::size_t i = 0;
        while (i < lines.size()) {
            if (lines[i].indent > 0) {
                std::vector<Line> block;
                while (i < lines.size() && lines[i].indent > 0)
                    block.push_back(lines[i++]);
                request(".RS");
                indentedBlock(withoutCommonIndent(block));
                request(".RE");
            } else if (isCommandLine(lines[i], m_words)) {
                request(".PP");
                request(".nf");
                while (i < lines.size() && lines[i].indent == 0 && isCommandLine(lines[i], m_words))
                    text(escaped(lines[i++].text, Dashes::AsMinus));
                request(".fi");
            } else if (const auto column = listColumn(lines, i, std::nullopt, m_words)) {
                i = list(lines, i, *column);
            } else {
                request(".PP");
                while (i < lines.size() && lines[i].indent == 0 && !isCommandLine(lines[i], m_words)
                    && !listColumn(lines, i, std::nullopt, m_words))
                    prose(lines[i++].text);
            }
        }
    }

private:
    std::size_t list(const std::vector<Line>& lines, std::size_t i, std::size_t column)
    {
        while (i < lines.size() && listColumn(lines, i, column, m_words)) {
            const std::string& first = lines[i].text;
            std::string term = first.substr(0, column);
            term.erase(term.find_last_not_of(' ') + 1);
            request(".TP " + std::to_string(column));
            text(tagOf(term));
            prose(first.substr(column));
            ++i;
            while (i < lines.size() && lines[i].indent >= column)
                prose(lines[i++].text);
        }
        return i;
    }

    std::string tagOf(const std::string& term) const
    {
        return m_words.isPlaceholder(term) ? italic(escaped(term, Dashes::AsHyphens))
                                           : bold(escaped(term, Dashes::AsMinus));
    }

    // Lines indented under the text before them: a bulleted list, tagged
    // paragraphs (a line with deeper ones under it), or lines kept as they are.
    void indentedBlock(const std::vector<Line>& lines)
    {
        struct Item {
            std::string head;
            std::vector<Line> under;
        };
        std::vector<Item> items;
        for (const Line& line : lines) {
            if (line.indent == 0 || items.empty()) {
                items.push_back({ line.text, {} });
                continue;
            }
            Item& item = items.back();
            // A usage wrapped under its first argument goes on with its head.
            if (isCommandLine({ 0, item.head }, m_words) && item.under.empty()
                && line.indent >= m_words.program.size() + 1) {
                item.head += " " + line.text;
                continue;
            }
            item.under.push_back(line);
        }
        const bool bullets = std::all_of(items.begin(), items.end(), [](const Item& item) {
            return isBullet({ 0, item.head });
        });
        const bool tagged
            = std::any_of(items.begin(), items.end(), [](const Item& item) { return !item.under.empty(); });
        if (bullets) {
            for (const Item& item : items) {
                request(".IP \\(bu 2");
                prose(item.head.substr(2));
                for (const Line& line : item.under)
                    prose(line.text);
            }
        } else if (tagged) {
            for (const Item& item : items) {
                request(".TP");
                text(isCommandLine({ 0, item.head }, m_words) ? usageLine(item.head, m_words)
                                                              : proseLine(item.head, m_words));
                for (const Line& line : item.under)
                    prose(line.text);
            }
        } else {
            request(".nf");
            for (const Line& line : lines)
                text(escaped(std::string(line.indent, ' ') + line.text, Dashes::AsMinus));
            request(".fi");
        }
    }

    Vocabulary m_words;
    std::string m_out;
};

std::string upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// One line of text from a description of several.
std::string joined(std::string_view text)
{
    std::string out;
    for (const Line& line : linesOf(text)) {
        if (line.text.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += line.text;
    }
    return out;
}

// The NAME line: the description up to its first full stop or semicolon,
// begun in lower case as whatis shows it.
std::string summaryOf(std::string_view description)
{
    std::string text = joined(description);
    const std::size_t end = std::min(text.find(';'), text.find(". "));
    if (end != std::string::npos)
        text.erase(end);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string sentence(std::string text)
{
    text = joined(text);
    if (!text.empty() && std::string_view(".!?").find(text.back()) == std::string_view::npos)
        text += '.';
    return text;
}

std::string usageOf(const CommandOutline& command)
{
    std::string usage = command.name;
    for (const OptionOutline& option : command.options) {
        if (option.isHelp)
            continue;
        usage += " [" + option.names.back() + (option.takesValue ? " " + option.typeName : "") + "]";
    }
    for (const PositionalOutline& positional : command.positionals) {
        if (positional.repeats) {
            usage += " [" + positional.valueNames.back() + "...]";
            continue;
        }
        for (const std::string& name : positional.valueNames)
            usage += " " + name;
    }
    return usage;
}

std::string optionTag(const OptionOutline& option)
{
    std::string tag;
    for (const std::string& name : option.names) {
        if (!tag.empty())
            tag += ", ";
        tag += bold(escaped(name, Dashes::AsMinus));
    }
    if (option.takesValue)
        tag += " " + italic(escaped(option.typeName, Dashes::AsHyphens));
    return tag;
}

// The usages of the footer's "Short forms" section, each on one line.
std::vector<std::string> shortForms(const std::vector<Section>& sections, const Vocabulary& words)
{
    std::vector<std::string> forms;
    for (const Section& section : sections) {
        if (section.title != textOf(&Texts::shortFormsTitle))
            continue;
        std::optional<std::size_t> indent;
        for (const Line& line : section.body) {
            if (isCommandLine(line, words)) {
                forms.push_back(line.text);
                indent = line.indent;
            } else if (indent && line.indent >= *indent + words.program.size() + 1) {
                forms.back() += " " + line.text;
            } else {
                indent.reset();
            }
        }
    }
    return forms;
}

void synopsisLine(PageWriter& page, const std::string& usage)
{
    const Vocabulary& words = page.words();
    page.request(".SY " + escaped(words.program, Dashes::AsMinus));
    std::string_view arguments = usage;
    if (startsWith(arguments, words.program))
        arguments.remove_prefix(words.program.size());
    page.text(usageLine(arguments, words));
    page.request(".YS");
}

} // namespace

std::string manualPage(const Tool& tool)
{
    const ToolOutline outline = outlineOf(tool);
    Vocabulary words { outline.name, {}, placeholderNames(outline) };
    for (const CommandOutline& command : outline.commands)
        words.subcommands.push_back(command.name);
    const std::vector<Section> footer = sectionsOf(outline.footer);
    PageWriter page(words);

    const std::string title = escaped(upper(outline.name), Dashes::AsMinus);
    page.request(".\\\" " + textOf(&Texts::manWrittenBy, { outline.name }));
    page.request(".TH " + title + " 1 \"\" \"tervalo " TERVALO_VERSION "\" \""
        + std::string(textOf(&Texts::manUserCommands)) + "\"");
    // Options and labels must not be split at a hyphen or spread apart; HY is
    // what the man macros restore after a synopsis.
    page.request(".nr HY 0");
    page.request(".nh");
    page.request(".ad l");
    // Where the output device has no Croatian letter with its mark (man in
    // the C locale), the plain letter rather than none: a medium's label may
    // hold any of them.
    for (const tervalo::PlainLetter& letter : tervalo::PlainLetters) {
        char request[32];
        std::snprintf(
            request, sizeof request, ".fchar \\[u%04X] %c", static_cast<unsigned>(letter.letter), letter.plain);
        page.request(request);
    }

    page.request(".SH " + std::string(textOf(&Texts::manName)));
    page.text(
        escaped(outline.name, Dashes::AsMinus) + " \\- " + escaped(summaryOf(outline.description), Dashes::AsHyphens));

    page.request(".SH " + std::string(textOf(&Texts::manSynopsis)));
    for (const CommandOutline& command : outline.commands)
        synopsisLine(page, outline.name + " " + usageOf(command));
    for (const std::string& form : shortForms(footer, words))
        synopsisLine(page, form);
    for (const OptionOutline& option : outline.options) {
        if (option.isHelp)
            synopsisLine(page, outline.name + " [SUBCOMMAND] " + option.names.back());
    }

    page.request(".SH " + std::string(textOf(&Texts::manDescription)));
    page.body(linesOf(outline.description));
    for (const Section& section : footer) {
        if (section.title.empty())
            page.body(section.body);
    }

    if (!outline.options.empty()) {
        page.request(".SH " + std::string(textOf(&Texts::manOptions)));
        for (const OptionOutline& option : outline.options) {
            page.request(".TP");
            page.text(optionTag(option));
            page.prose(sentence(option.description));
        }
    }

    page.request(".SH " + std::string(textOf(&Texts::manSubcommands)));
    for (const CommandOutline& command : outline.commands) {
        page.request(".SS " + escaped(command.name, Dashes::AsMinus));
        page.prose(sentence(command.description));
        const bool anyOption = std::any_of(
            command.options.begin(), command.options.end(), [](const OptionOutline& option) { return !option.isHelp; });
        if (!command.positionals.empty()) {
            page.request(".PP");
            page.text(bold(std::string(textOf(&Texts::manPositionals))));
            page.request(".RS 4");
            for (const PositionalOutline& positional : command.positionals) {
                page.request(".TP");
                page.text(italic(escaped(positional.typeName, Dashes::AsHyphens)) + "...");
                page.prose(sentence(positional.description));
            }
            page.request(".RE");
        }
        if (anyOption) {
            page.request(".PP");
            page.text(bold(std::string(textOf(&Texts::manSubcommandOptions))));
            page.request(".RS 4");
            for (const OptionOutline& option : command.options) {
                if (option.isHelp)
                    continue;
                page.request(".TP");
                page.text(optionTag(option));
                page.prose(sentence(option.description));
            }
            page.request(".RE");
        }
        for (const Section& section : sectionsOf(command.footer)) {
            if (section.title.empty()) {
                page.body(section.body);
                continue;
            }
            page.request(".PP");
            page.text(bold(escaped(section.title, Dashes::AsHyphens)));
            // Four columns in, not seven, leave a line of a command its width.
            page.request(".RS 4");
            page.body(section.body);
            page.request(".RE");
        }
    }

    for (const Section& section : footer) {
        if (section.title.empty())
            continue;
        page.request(".SH \"" + escaped(upper(section.title), Dashes::AsHyphens) + "\"");
        page.body(section.body);
    }
    return page.page();
}

} // namespace tervalo::cli
