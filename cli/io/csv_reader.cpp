#include "cli/io/csv_reader.h"

#include "cli/platform/system.h"
#include "cli/texts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tervalo::cli {

namespace {

constexpr std::size_t LineEndRoom = 2;
// Bytes after the end of the data that a scan may load and then ignore.
constexpr std::size_t ScanRoom = 16;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view DetectedDelimiters = ",;\t";

// One bit per byte of the 16 at bytes that is the delimiter, a quote, CR or
// LF, the first byte in the lowest bit.
std::uint32_t stopsIn(const char* bytes, char delimiter)
{
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(delimiter)), _mm_cmpeq_epi8(block, _mm_set1_epi8('"'))),
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(stops));
#else
    std::uint32_t mask = 0;
    for (int i = 0; i < 16; ++i) {
        const char c = bytes[i];
        if (c == delimiter || c == '"' || c == '\n' || c == '\r')
            mask |= 1u << i;
    }
    return mask;
#endif
}

// The stops of stopsIn among the bytes from begin to end (end excluded), at
// most 16 of them.
std::uint32_t stopsBefore(const char* begin, const char* end, char delimiter)
{
    const std::uint32_t mask = stopsIn(begin, delimiter);
    const auto count = static_cast<std::size_t>(end - begin);
    return count >= 16 ? mask : mask & ((1u << count) - 1);
}

} // namespace

CsvFormatError::CsvFormatError(long line, std::string_view problem)
    : std::runtime_error(textOf(&Texts::csvLine, { std::to_string(line), problem })), m_line(line)
{
}

// The buffer holds the longest record and the CR LF after it (which also
// makes room for the three bytes of a byte order mark), and room for a scan's
// last load.
CsvReader::CsvReader(int input, std::size_t maxRecordSize)
    : m_input(input), m_maxRecordSize(std::max<std::size_t>(maxRecordSize, 1)),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_maxRecordSize + LineEndRoom + ScanRoom)),
      m_capacity(m_maxRecordSize + LineEndRoom)
{
}

void CsvReader::setDelimiter(char delimiter)
{
    m_delimiter = delimiter;
    m_detecting = false;
}

bool CsvReader::isDelimiter(int c)
{
    if (!m_detecting)
        return c == static_cast<unsigned char>(m_delimiter);
    if (c < 0 || DetectedDelimiters.find(static_cast<char>(c)) == std::string_view::npos)
        return false;
    // The first one met decides for the rest of the input.
    setDelimiter(static_cast<char>(c));
    return true;
}

CsvReader::CsvReader(std::string_view part, long firstLine, bool atStart, std::size_t maxRecordSize)
    : CsvReader(-1, maxRecordSize)
{
    restart(part, firstLine, atStart);
}

void CsvReader::restart(std::string_view part, long firstLine, bool atStart)
{
    m_part = part;
    m_consumed = 0;
    m_recordStart = m_position = m_end = 0;
    m_started = !atStart;
    m_eof = false;
    m_line = m_recordLine = firstLine;
    m_blank = m_anyQuoted = false;
    m_recordSize = 0;
    m_views.clear();
}

void CsvReader::refuseLongRecord() const
{
    throw CsvFormatError(m_recordLine, textOf(&Texts::csvLongRecord, { std::to_string(m_maxRecordSize) }));
}

bool CsvReader::refill()
{
    if (m_eof)
        return false;
    if (m_recordStart > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_recordStart, m_end - m_recordStart);
        m_end -= m_recordStart;
        m_position -= m_recordStart;
        m_recordStart = 0;
    }
    // Every byte in the buffer belongs to the unfinished record, at most one
    // of them the CR of its line end: the record is over the limit.
    if (m_end == m_capacity)
        refuseLongRecord();
    readSome();
    return !m_eof;
}

// One read of what is there, up to the room left; m_eof at the end.
void CsvReader::readSome()
{
    if (m_input < 0) {
        const std::size_t count = std::min(m_capacity - m_end, m_part.size() - m_consumed);
        if (count == 0) {
            m_eof = true;
            return;
        }
        std::memcpy(m_buffer.get() + m_end, m_part.data() + m_consumed, count);
        m_end += count;
        m_consumed += count;
        return;
    }
    if (m_onWait && !platform::inputReady(m_input))
        m_onWait();
    const long count = platform::readInput(m_input, m_buffer.get() + m_end, m_capacity - m_end);
    if (count < 0)
        throw InputError(textOf(&Texts::cannotReadInput, { std::strerror(errno) }));
    if (count == 0)
        m_eof = true;
    m_end += static_cast<std::size_t>(count);
    m_consumed += static_cast<std::size_t>(count);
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
        throw CsvFormatError(m_recordLine, textOf(&Texts::csvManyFields, { std::to_string(MaxFields) }));
    m_spans.push_back(span);
}

void CsvReader::readUnquoted()
{
    const std::size_t start = offset();
    while (peek() >= 0) {
        const char* begin = m_buffer.get() + m_position;
        const char* end = m_buffer.get() + m_end;
        const char* stop = begin;
        if (m_detecting) {
            stop = std::find_if(begin, end, [](char c) {
                return c == '"' || c == '\n' || c == '\r' || DetectedDelimiters.find(c) != std::string_view::npos;
            });
        } else {
            for (; stop < end; stop += 16) {
                if (const std::uint32_t mask = stopsBefore(stop, end, m_delimiter)) {
                    stop += std::countr_zero(mask);
                    break;
                }
            }
            stop = std::min(stop, end);
        }
        m_position += static_cast<std::size_t>(stop - begin);
        if (stop == end)
            continue;
        if (*stop == '"') {
            throw CsvFormatError(m_line, textOf(&Texts::csvQuoteInside));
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
            throw CsvFormatError(startLine, textOf(&Texts::csvOpenQuote));
        const char* begin = m_buffer.get() + m_position;
        const char* end = m_buffer.get() + m_end;
        const char* quote = std::find(begin, end, '"');
        const auto run = static_cast<std::size_t>(quote - begin);
        m_line += std::count(begin, quote, '\n');
        char* target = m_buffer.get() + m_recordStart + written;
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

// Spreadsheets saving "CSV UTF-8" put a byte order mark first, before a
// quote as well. The bytes matched stay in the buffer until the mark is
// whole: the record starts at 0 and the buffer holds at least three bytes.
void CsvReader::skipByteOrderMark()
{
    for (const char mark : ByteOrderMark) {
        if (peek() != static_cast<unsigned char>(mark)) {
            m_position = 0;
            return;
        }
        ++m_position;
    }
    m_byteOrderMark = true;
}

// A record of unquoted fields whose line end is in the buffer, split in one
// pass; false, with no field taken, for any other, which readRecord takes
// field by field.
bool CsvReader::readSimpleRecord()
{
    const char* const record = m_buffer.get() + m_recordStart;
    const char* const end = m_buffer.get() + m_end;
    const char* field = record;
    for (const char* block = record; block < end; block += 16) {
        for (std::uint32_t mask = stopsBefore(block, end, m_delimiter); mask != 0; mask &= mask - 1) {
            const char* const stop = block + std::countr_zero(mask);
            if (*stop == m_delimiter) {
                if (m_views.size() + 1 == MaxFields) {
                    m_views.clear();
                    return false;
                }
                m_views.emplace_back(field, static_cast<std::size_t>(stop - field));
                field = stop + 1;
                continue;
            }
            const bool lineFeed = *stop == '\n' || (*stop == '\r' && stop + 1 < end && stop[1] == '\n');
            const auto size = static_cast<std::size_t>(stop - record);
            if (!lineFeed || size > m_maxRecordSize) {
                m_views.clear();
                return false;
            }
            m_views.emplace_back(field, static_cast<std::size_t>(stop - field));
            m_recordSize = size;
            m_crLf = *stop == '\r';
            m_position = m_recordStart + size + (*stop == '\r' ? 2 : 1);
            ++m_line;
            return true;
        }
    }
    m_views.clear();
    return false;
}

// Any record, field by field, across refills of the buffer.
void CsvReader::readRecord()
{
    m_spans.clear();
    for (;;) {
        if (peek() == '"') {
            m_anyQuoted = true;
            readQuoted();
        } else {
            readUnquoted();
        }
        const int c = peek();
        if (isDelimiter(c)) {
            ++m_position;
            continue;
        }
        if (c >= 0 && c != '\r' && c != '\n')
            throw CsvFormatError(m_line, textOf(&Texts::csvAfterQuote));
        if (offset() > m_maxRecordSize)
            refuseLongRecord();
        m_recordSize = offset();
        m_crLf = c == '\r';
        if (c == '\r') {
            ++m_position;
            if (peek() != '\n')
                throw CsvFormatError(m_line, textOf(&Texts::csvLoneReturn));
        }
        if (c >= 0) {
            ++m_position;
            ++m_line;
        }
        break;
    }
    for (const Span span : m_spans)
        m_views.emplace_back(m_buffer.get() + m_recordStart + span.start, span.size);
}

bool CsvReader::next()
{
    m_views.clear();
    if (!m_started) {
        m_started = true;
        skipByteOrderMark();
    }
    m_recordStart = m_position;
    if (peek() < 0)
        return false;
    m_recordStart = m_position;
    m_recordLine = m_line;
    m_anyQuoted = false;
    // The first record of a delimiter still to be found goes field by field.
    if (m_detecting || !readSimpleRecord())
        readRecord();
    m_blank = !m_anyQuoted && m_views.size() == 1 && m_views[0].empty();
    return true;
}

} // namespace tervalo::cli
