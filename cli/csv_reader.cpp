#include "cli/csv_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tervalo::cli {

namespace {

// The bytes that end an unquoted field's text.
constexpr auto FieldStops = [] {
    std::array<bool, 256> stops {};
    for (const unsigned char c : { ',', '\n', '\r', '"' })
        stops[c] = true;
    return stops;
}();

} // namespace

CsvFormatError::CsvFormatError(long line, std::string_view problem)
    : std::runtime_error("line " + std::to_string(line) + ": " + std::string(problem)), m_line(line)
{
}

CsvReader::CsvReader(std::FILE* input, std::size_t bufferSize)
    : m_input(input), m_buffer(std::max<std::size_t>(bufferSize, 1))
{
}

bool CsvReader::refill()
{
    if (m_eof)
        return false;
    if (m_recordStart > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_recordStart, m_end - m_recordStart);
        m_end -= m_recordStart;
        m_position -= m_recordStart;
        m_recordStart = 0;
    }
    if (m_end == m_buffer.size()) {
        throw CsvFormatError(m_recordLine, "the record is longer than " + std::to_string(m_buffer.size()) + " bytes");
    }
    const std::size_t count = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_input);
    if (count == 0) {
        if (std::ferror(m_input))
            throw InputError(std::string("cannot read the input: ") + std::strerror(errno));
        m_eof = true;
        return false;
    }
    m_end += count;
    return true;
}

int CsvReader::peek()
{
    if (m_position == m_end && !refill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_position]);
}

void CsvReader::addField(Span span)
{
    if (m_spans.size() == MaxFields)
        throw CsvFormatError(m_recordLine, "the record has more than " + std::to_string(MaxFields) + " fields");
    m_spans.push_back(span);
}

void CsvReader::readUnquoted()
{
    const std::size_t start = offset();
    while (peek() >= 0) {
        const char* begin = m_buffer.data() + m_position;
        const char* end = m_buffer.data() + m_end;
        const char* stop = std::find_if(begin, end, [](char c) { return FieldStops[static_cast<unsigned char>(c)]; });
        m_position += static_cast<std::size_t>(stop - begin);
        if (stop == end)
            continue;
        if (*stop == '"') {
            throw CsvFormatError(
                m_line, "a quote inside an unquoted field (enclose the field in quotes and double the quote)");
        }
        break;
    }
    addField({ start, offset() - start });
}

void CsvReader::readQuoted()
{
    const long startLine = m_line;
    ++m_position; // the opening quote
    const std::size_t start = offset();
    std::size_t written = start; // doubled quotes shift the rest of the field to the left
    for (;;) {
        if (peek() < 0)
            throw CsvFormatError(startLine, "a quoted field is still open at the end of the input");
        const char* begin = m_buffer.data() + m_position;
        const char* end = m_buffer.data() + m_end;
        const char* quote = std::find(begin, end, '"');
        const auto run = static_cast<std::size_t>(quote - begin);
        m_line += std::count(begin, quote, '\n');
        char* target = m_buffer.data() + m_recordStart + written;
        if (target != begin)
            std::memmove(target, begin, run);
        written += run;
        m_position += run;
        if (quote == end)
            continue;
        ++m_position;
        if (peek() != '"')
            break;
        m_buffer[m_recordStart + written++] = '"';
        ++m_position;
    }
    addField({ start, written - start });
}

bool CsvReader::next()
{
    m_spans.clear();
    m_views.clear();
    m_recordStart = m_position;
    if (peek() < 0)
        return false;
    m_recordLine = m_line;
    bool anyQuoted = false;
    for (;;) {
        if (peek() == '"') {
            anyQuoted = true;
            readQuoted();
        } else {
            readUnquoted();
        }
        const int c = peek();
        if (c == ',') {
            ++m_position;
            continue;
        }
        if (c == '\r') {
            ++m_position;
            if (peek() != '\n')
                throw CsvFormatError(m_line, "a carriage return outside quotes that no line feed follows");
        }
        if (c == '\r' || c == '\n') {
            ++m_position;
            ++m_line;
            break;
        }
        if (c < 0)
            break;
        throw CsvFormatError(m_line, "text after the closing quote of a field");
    }
    m_blank = !anyQuoted && m_spans.size() == 1 && m_spans[0].size == 0;
    for (const Span span : m_spans)
        m_views.emplace_back(m_buffer.data() + m_recordStart + span.start, span.size);
    return true;
}

} // namespace tervalo::cli
