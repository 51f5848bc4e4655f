#include "cli/io/csv_writer.h"
#include "cli/platform/system.h"
#include "cli/texts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace tervalo::cli {

CsvWriter::CsvWriter(std::FILE* output, std::size_t bufferSize, CsvDialect dialect)
    : m_output(output), m_capacity(std::max<std::size_t>(bufferSize, 64)), m_delimiter(dialect.delimiter),
      m_lineEnd(dialect.lineEnd)
{
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
    // The bytes that make a field need quotes.
    for (const char c : { m_delimiter, '"', '\r', '\n' })
        m_quoted[static_cast<unsigned char>(c)] = true;
    if (dialect.byteOrderMark) {
        constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
        std::memcpy(m_buffer.get(), ByteOrderMark.data(), ByteOrderMark.size());
        m_size = ByteOrderMark.size();
    }
}

CsvWriter::~CsvWriter()
{
    try {
        flush();
    } catch (const OutputError&) {
        // Reported by the caller's own flush(); a destructor cannot.
    }
}

CsvWriter::CsvWriter(std::string& sink, std::size_t bufferSize, CsvDialect dialect)
    : CsvWriter(nullptr, bufferSize, dialect)
{
    m_sink = &sink;
}

void CsvWriter::drain()
{
    if (m_size == 0)
        return;
    if (m_sink) {
        m_sink->append(m_buffer.get(), m_size);
        m_size = 0;
        return;
    }
    const std::size_t written = platform::writeText(m_output, std::string_view(m_buffer.get(), m_size));
    const std::size_t size = m_size;
    m_size = 0;
    if (written != size)
        throw OutputError(textOf(&Texts::cannotWriteOutput, { std::strerror(errno) }));
}

char* CsvWriter::room(std::size_t size)
{
    if (m_capacity - m_size < size) {
        drain();
        if (m_capacity < size) {
            m_buffer = std::make_unique_for_overwrite<char[]>(size);
            m_capacity = size;
        }
    }
    return m_buffer.get() + m_size;
}

void CsvWriter::field(std::string_view text)
{
    // Room for the worst case, a comma, two quotes and every byte a quote,
    // so that the bytes go straight into the buffer.
    char* out = room(2 * text.size() + 3);
    if (!m_firstField)
        *out++ = m_delimiter;
    m_firstField = false;
    const bool needsQuotes
        = std::any_of(text.begin(), text.end(), [this](char c) { return m_quoted[static_cast<unsigned char>(c)]; });
    if (!needsQuotes) {
        // An empty view may hold a null pointer, which memcpy must not get.
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
    } else {
        *out++ = '"';
        for (const char c : text) {
            *out++ = c;
            if (c == '"')
                *out++ = '"';
        }
        *out++ = '"';
    }
    m_size = static_cast<std::size_t>(out - m_buffer.get());
}

void CsvWriter::fields(std::string_view text)
{
    char* out = room(text.size() + 1);
    if (!m_firstField)
        *out++ = m_delimiter;
    m_firstField = false;
    if (!text.empty())
        std::memcpy(out, text.data(), text.size());
    m_size = static_cast<std::size_t>(out + text.size() - m_buffer.get());
}

void CsvWriter::endRecord()
{
    if (m_capacity - m_size < 2)
        drain();
    if (m_lineEnd == LineEnd::CrLf)
        m_buffer[m_size++] = '\r';
    m_buffer[m_size++] = '\n';
    m_firstField = true;
}

void CsvWriter::records(std::string_view text)
{
    drain();
    if (m_sink) {
        m_sink->append(text);
        return;
    }
    if (platform::writeText(m_output, text) != text.size())
        throw OutputError(textOf(&Texts::cannotWriteOutput, { std::strerror(errno) }));
}

void CsvWriter::flush()
{
    drain();
    if (m_sink)
        return;
    if (std::fflush(m_output) != 0)
        throw OutputError(textOf(&Texts::cannotWriteOutput, { std::strerror(errno) }));
}

} // namespace tervalo::cli
