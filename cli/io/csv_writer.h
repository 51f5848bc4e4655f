#pragma once

// A buffered writer of RFC 4180 CSV in a chosen dialect: the delimiter, the
// line end and whether a UTF-8 byte order mark comes first. A field is
// enclosed in quotes only when it holds the delimiter, a quote, CR or LF.

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tervalo::cli {

// Writing the output failed at the system level (a full disk, a closed pipe).
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class LineEnd { Lf, CrLf };

// What spreadsheets differ in. The default is the plain dialect: commas, LF,
// no byte order mark.
struct CsvDialect {
    char delimiter = ',';
    LineEnd lineEnd = LineEnd::Lf;
    bool byteOrderMark = false;
};

class CsvWriter {
public:
    // The byte order mark, when the dialect has one, goes first into the
    // buffer.
    explicit CsvWriter(std::FILE* output, std::size_t bufferSize = 1 << 18, CsvDialect dialect = {});
    // Writes to the end of a string instead, whenever the buffer is full or
    // flushed; flush() then never fails.
    CsvWriter(std::string& sink, std::size_t bufferSize, CsvDialect dialect);
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;
    // Flushes what is left; call flush() first to learn of a failure.
    ~CsvWriter();

    void field(std::string_view text);
    // Fields already joined by the delimiter, none of which needs quotes: an
    // unquoted record's text as read in the same delimiter.
    void fields(std::string_view text);
    void endRecord();
    char delimiter() const { return m_delimiter; }
    // Hands the buffer to the stream and flushes the stream; throws OutputError.
    void flush();
    // Whole records already written in this dialect, after what was written
    // so far.
    void records(std::string_view text);

private:
    void drain();
    // Where the next bytes go, with room for size of them.
    char* room(std::size_t size);

    std::FILE* m_output = nullptr;
    std::string* m_sink = nullptr;
    // Not zero-filled: only the bytes up to m_size are ever read.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    bool m_firstField = true;
    char m_delimiter;
    LineEnd m_lineEnd;
    std::array<bool, 256> m_quoted {};
};

} // namespace tervalo::cli
