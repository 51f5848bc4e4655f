#pragma once

// A streaming reader of RFC 4180 CSV. It holds one record at a time, so the
// memory it needs depends on the longest record, never on the number of rows.
//
// What it accepts: fields separated by commas, records ended by LF or CRLF,
// a field enclosed in double quotes may hold commas, CR, LF and doubled
// quotes (""), and the last record may lack its line end. What it rejects,
// with CsvFormatError naming the line: a quote inside an unquoted field, text
// between a closing quote and the next comma or line end, a CR outside quotes
// that no LF follows, a quoted field still open at the end of the input, and
// a record longer than the buffer (1 MiB) or with more than MaxFields fields.
//
// The fields are views into the read buffer: a record that reaches the end of
// the buffer is moved to its start before the next read, and a quoted
// field's doubled quotes are undone in place.

#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

// The input cannot be read as CSV; what() names the line, "line 12: ...".
class CsvFormatError : public std::runtime_error {
public:
    CsvFormatError(long line, std::string_view problem);
    long line() const { return m_line; }

private:
    long m_line;
};

// Reading the input failed at the system level (an I/O error).
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CsvReader {
public:
    static constexpr std::size_t DefaultBufferSize = 1 << 20;
    static constexpr std::size_t MaxFields = 1000;

    // Reads from input, which stays open and owned by the caller. The buffer
    // size is also the longest record; tests shrink it to cross refills.
    explicit CsvReader(std::FILE* input, std::size_t bufferSize = DefaultBufferSize);

    // Reads the next record; false at the end of the input.
    bool next();

    // The fields of the current record, valid until the next call of next().
    std::span<const std::string_view> fields() const { return m_views; }
    // The line on which the current record begins, counted from 1.
    long line() const { return m_recordLine; }
    // An empty line: one empty unquoted field.
    bool isBlank() const { return m_blank; }

private:
    // A field's bytes, counted from the start of the record.
    struct Span {
        std::size_t start;
        std::size_t size;
    };

    bool refill();
    int peek();
    void readQuoted();
    void readUnquoted();
    void addField(Span span);
    std::size_t offset() const { return m_position - m_recordStart; }

    std::FILE* m_input;
    std::vector<char> m_buffer;
    std::size_t m_recordStart = 0;
    std::size_t m_position = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    long m_line = 1;
    long m_recordLine = 0;
    bool m_blank = false;
    std::vector<Span> m_spans;
    std::vector<std::string_view> m_views;
};

} // namespace tervalo::cli
