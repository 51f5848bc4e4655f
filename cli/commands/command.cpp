#include "cli/commands/command.h"

#include "cli/io/csv_writer.h"
#include "cli/platform/locale_symbol.h"
#include "cli/platform/system.h"
#include "cli/texts.h"
#include "cli/io/utf8.h"
#include "core/messages.h"
#include "core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace tervalo::cli {

namespace {

std::optional<char32_t> readSeparator(const std::string& text)
{
    const auto symbol = decodeSingleCharacter(text);
    if (!symbol)
        return std::nullopt;
    const char32_t c = *symbol;
    if ((c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'e' || c == U'E' || c <= U' ' || c == 0x7f)
        return std::nullopt;
    // The C1 controls and every other space: a no-break space between two
    // digits would read "2 5" as 2.5, and locales group thousands with it.
    const bool otherSpace = c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029
        || c == 0x202F || c == 0x205F || c == 0x3000;
    if ((c >= 0x80 && c <= 0x9F) || otherSpace)
        return std::nullopt;
    return symbol;
}

} // namespace

SeparatorOption::SeparatorOption(CLI::App& app)
{
    m_option
        = app.add_option("--decimal-separator", m_text, std::string(textOf(&Texts::separatorOption)))->type_name("C");
}

char32_t SeparatorOption::resolve() const
{
    if (m_option->count() > 0) {
        const auto chosen = readSeparator(m_text);
        if (!chosen) {
            throw UsageError(textOf(&Texts::badSeparator, { m_text }));
        }
        return *chosen;
    }
    const LocaleSymbol fromLocale = localeDecimalSymbol();
    if (!fromLocale.warning.empty())
        printLine("tervalo-calc: " + textOf(&Texts::warning, { fromLocale.warning }), stderr);
    return fromLocale.symbol;
}

double readLimit(std::string_view option, const std::string& text, char32_t symbol)
{
    double value = 0.0;
    switch (tryEnterNumber(text, symbol, value)) {
    case EntryFault::None:
        break;
    case EntryFault::Unreadable:
        throw UsageError(std::string(option) + ": " + withClosingPeriod(conversionMessage(text)));
    case EntryFault::Overflow:
        throw UsageError(std::string(option) + ": " + withClosingPeriod(OverflowMessage));
    }
    if (value < 0)
        throw UsageError(textOf(&Texts::negativeValue, { option, text }));
    return std::fabs(value);
}

void requirePositive(std::string_view option, double value, const std::string& text)
{
    // Written as "not above" so that a NaN is refused as well.
    if (!(value > 0.0))
        throw UsageError(textOf(&Texts::notAboveZero, { option, text }));
}

double readPositiveLimit(std::string_view option, const std::string& text, char32_t symbol)
{
    const double value = readLimit(option, text, symbol);
    requirePositive(option, value, text);
    return value;
}

namespace {

CapturedOutput* captured = nullptr;

} // namespace

CapturedOutput::CapturedOutput()
{
    captured = this;
}

CapturedOutput::~CapturedOutput()
{
    captured = nullptr;
}

void printText(std::string_view text, std::FILE* stream)
{
    if (captured) [[unlikely]] {
        (stream == stderr ? captured->err : captured->out).append(text);
        return;
    }
    if (platform::writeText(stream, text) != text.size())
        throw OutputError(textOf(&Texts::cannotWriteOutput, { std::strerror(errno) }));
}

// In one write, so that a console shows the line whole.
void printLine(std::string_view text, std::FILE* stream)
{
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text).push_back('\n');
    printText(line, stream);
}

} // namespace tervalo::cli
