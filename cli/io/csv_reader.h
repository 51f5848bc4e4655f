#pragma once

// A streaming reader of RFC 4180 CSV. It holds one record at a time, so the
// memory it needs depends on the longest record, never on the number of rows.
//
// What it accepts: fields separated by a delimiter (a comma unless told
// otherwise, or the first of comma, semicolon and tab in the first record),
// records ended by LF or CRLF, a field enclosed in double quotes may hold the
// delimiter, CR, LF and doubled quotes (""), and the last record may lack its
// line end. A UTF-8 byte order
// mark at the start of the input is skipped, whatever follows it. What it
// rejects, with CsvFormatError naming the line: a quote inside an unquoted
// field, text between a closing quote and the next comma or line end, a CR
// outside quotes that no LF follows, a quoted field still open at the end of
// the input, and a record longer than its limit (1 MiB) or with more than
// MaxFields fields.
//
// It reads the file descriptor with read(2), taking what is there rather
// than waiting for a full buffer, so that a record is returned as soon as its
// line end has arrived; before a read that would wait, it calls the wait
// handler (the batch flushes its answers there).
//
// The fields are views into the read buffer: a record that reaches the end of
// the buffer is moved to its start before the next read, and a quoted
// field's doubled quotes are undone in place. A record of unquoted fields
// that lies whole in the buffer is split in one pass that looks for the
// delimiter, quotes and line ends sixteen bytes at a time.

#include <cstddef>
#include <functional>
#include <memory>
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
    // The longest record, in bytes as they stand in the input: from its first
    // byte to the one before the LF or CR LF that ends it, quotes, commas and
    // line ends inside quoted fields included; the line end that ends it (or
    // the end of the input) and a byte order mark before the first record are
    // not counted.
    static constexpr std::size_t DefaultMaxRecordSize = 1 << 20;
    static constexpr std::size_t MaxFields = 1000;

    // Reads from the file descriptor input, which stays open and owned by the
    // caller; nothing else may read it meanwhile. Tests shrink the longest
    // record to cross refills.
    explicit CsvReader(int input, std::size_t maxRecordSize = DefaultMaxRecordSize);

    // Reads the bytes of a part of an input, which must outlive the reading,
    // as if they were the input read from a descriptor, the same records and
    // the same faults, with lines counted from firstLine; a byte order mark
    // is skipped only when atStart.
    CsvReader(std::string_view part, long firstLine, bool atStart, std::size_t maxRecordSize = DefaultMaxRecordSize);
    // Starts on another part, keeping the buffer and the delimiter.
    void restart(std::string_view part, long firstLine, bool atStart);

    // The bytes of the input consumed: read, less those still unread in
    // the buffer.
    std::size_t consumed() const { return m_consumed - (m_end - m_position); }

    // The delimiter of every record; a comma unless set.
    void setDelimiter(char delimiter);
    // The first comma, semicolon or tab outside quotes in the first record
    // becomes the delimiter, as spreadsheets write them by locale; a first
    // record with none of them leaves a comma. Call before the first next().
    void detectDelimiter() { m_detecting = true; }
    char delimiter() const { return m_delimiter; }
    // Whether the input began with a UTF-8 byte order mark; known once
    // next() has been called.
    bool hadByteOrderMark() const { return m_byteOrderMark; }
    // How the current record ended: CR LF, or LF (also at the end of the
    // input).
    bool endedWithCrLf() const { return m_crLf; }

    // Called before a read when no input is ready, that is, before the reader
    // would wait for more; may throw, and next() passes it on.
    void onWait(std::function<void()> handler) { m_onWait = std::move(handler); }

    // Reads the next record; false at the end of the input.
    bool next();

    // The fields of the current record, valid until the next call of next().
    std::span<const std::string_view> fields() const { return m_views; }
    // The line on which the current record begins, counted from 1.
    long line() const { return m_recordLine; }
    // An empty line: one empty unquoted field.
    bool isBlank() const { return m_blank; }
    // Whether a field of the current record was enclosed in quotes.
    bool anyQuoted() const { return m_anyQuoted; }
    // The current record's bytes before its line end, as they stood in the
    // input when no field was quoted: the fields with the delimiter between
    // them. (A quoted field's quotes are undone in place.)
    std::string_view text() const { return { m_buffer.get() + m_recordStart, m_recordSize }; }

private:
    // A field's bytes, counted from the start of the record.
    struct Span {
        std::size_t start;
        std::size_t size;
    };

    bool readSimpleRecord();
    void readRecord();
    bool refill();
    void readSome();
    int peek();
    void skipByteOrderMark();
    bool isDelimiter(int c);
    void readQuoted();
    void readUnquoted();
    void addField(Span span);
    [[noreturn]] void refuseLongRecord() const;
    std::size_t offset() const { return m_position - m_recordStart; }

    int m_input;
    // The input when it is a part in memory (m_input is then -1).
    std::string_view m_part;
    std::size_t m_consumed = 0;
    char m_delimiter = ',';
    bool m_detecting = false;
    bool m_byteOrderMark = false;
    bool m_crLf = false;
    std::size_t m_maxRecordSize;
    std::function<void()> m_onWait;
    // Not zero-filled: only the bytes up to m_end are ever read.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity;
    std::size_t m_recordStart = 0;
    std::size_t m_position = 0;
    std::size_t m_end = 0;
    bool m_started = false;
    bool m_eof = false;
    long m_line = 1;
    long m_recordLine = 1;
    bool m_blank = false;
    bool m_anyQuoted = false;
    std::size_t m_recordSize = 0;
    std::vector<Span> m_spans;
    std::vector<std::string_view> m_views;
};

} // namespace tervalo::cli
