#pragma once

// A buffered writer of RFC 4180 CSV. A field is enclosed in quotes only when
// it holds a comma, a quote, CR or LF; records end with LF.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace tervalo::cli {

// Writing the output failed at the system level (a full disk, a closed pipe).
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CsvWriter {
public:
    explicit CsvWriter(std::FILE* output, std::size_t bufferSize = 1 << 18);
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;
    // Flushes what is left; call flush() first to learn of a failure.
    ~CsvWriter();

    void field(std::string_view text);
    // Fields already joined by commas, none of which needs quotes: an
    // unquoted record's text as read.
    void fields(std::string_view text);
    void endRecord();
    // Hands the buffer to the stream and flushes the stream; throws OutputError.
    void flush();

private:
    void drain();
    // Where the next bytes go, with room for size of them.
    char* room(std::size_t size);

    std::FILE* m_output;
    // Not zero-filled: only the bytes up to m_size are ever read.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    bool m_firstField = true;
};

} // namespace tervalo::cli
