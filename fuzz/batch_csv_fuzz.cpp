// The batch CSV reader on any bytes. The first byte picks the reader's record
// limit (small ones cross refills inside a field and inside a byte order
// mark), the rest is the input. The reader must never crash; it either reads
// the whole input as records or stops with an error that names a line of the
// input; the records it read, written back after a byte order mark and read
// again, come back the same; and a small limit reads the same records as a
// large one, up to an error of its own.

#include "cli/io/csv_reader.h"
#include "cli/io/csv_writer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Larger than any input the fuzzer makes (-max_len stays below it), so that a
// large-limit read never runs out of room; a megabyte per read would cost
// most of the run in clearing memory.
constexpr std::size_t LargeLimit = 1 << 16;

using Records = std::vector<std::vector<std::string>>;

struct Reading {
    Records records;
    std::optional<long> errorLine;
};

[[noreturn]] void fail(const char* problem)
{
    std::fprintf(stderr, "batch csv: %s\n", problem);
    std::abort();
}

// The reader reads a descriptor: the bytes go into a file in memory, one for
// the whole run, which each reading reads from its start.
int fileHolding(std::string_view bytes)
{
    // Overwritten and then cut to size, not emptied first, so that its pages
    // stay allocated from one reading to the next.
    static const int fd = memfd_create("batch-csv-fuzz", MFD_CLOEXEC);
    if (fd < 0)
        fail("cannot make a file in memory");
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written <= 0)
            fail("cannot write the file in memory");
        done += static_cast<std::size_t>(written);
    }
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        fail("cannot cut the file in memory to size");
    return fd;
}

Reading readAll(int fd, std::size_t limit)
{
    if (lseek(fd, 0, SEEK_SET) != 0)
        fail("cannot rewind the file in memory");
    Reading reading;
    try {
        tervalo::cli::CsvReader reader(fd, limit);
        while (reader.next()) {
            std::vector<std::string> record;
            for (std::string_view field : reader.fields())
                record.emplace_back(field);
            reading.records.push_back(std::move(record));
        }
    } catch (const tervalo::cli::CsvFormatError& error) {
        const std::string prefix = "line " + std::to_string(error.line()) + ": ";
        if (std::strncmp(error.what(), prefix.c_str(), prefix.size()) != 0)
            fail("error message does not start with its line");
        reading.errorLine = error.line();
    }
    return reading;
}

std::string writeAll(const Records& records)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&bytes, &size);
    if (!file)
        fail("open_memstream failed");
    {
        tervalo::cli::CsvWriter writer(file, 4096);
        for (const auto& record : records) {
            for (const std::string& field : record)
                writer.field(field);
            writer.endRecord();
        }
        writer.flush();
    }
    std::fclose(file);
    // The reader skips one mark at the start: a first field that begins with
    // one of its own must come back whole.
    std::string text = "\xEF\xBB\xBF" + std::string(bytes, size);
    std::free(bytes);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t smallLimit = 1 + data[0] % 16;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    const int inputFile = fileHolding(input);
    const Reading large = readAll(inputFile, LargeLimit);
    if (large.errorLine) {
        long lines = 1;
        for (char c : input)
            lines += c == '\n';
        if (*large.errorLine < 1 || *large.errorLine > lines)
            fail("error names a line that is not in the input");
    }

    const Reading small = readAll(inputFile, smallLimit);
    if (small.records.size() > large.records.size()
        || !std::equal(small.records.begin(), small.records.end(), large.records.begin()))
        fail("a small limit reads other records");
    if (!small.errorLine && (large.errorLine || small.records.size() != large.records.size()))
        fail("a small limit reads to the end where a large one does not");

    const Reading again = readAll(fileHolding(writeAll(large.records)), LargeLimit);
    if (again.errorLine || again.records != large.records)
        fail("records written and read again differ");
    return 0;
}
