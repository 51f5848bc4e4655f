// The CSV reader on its own, with record limits small enough that records
// cross refills and move to the front of the buffer.

#include "cli/io/csv_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using tervalo::cli::CsvFormatError;
using tervalo::cli::CsvReader;

struct Record {
    long line;
    std::vector<std::string> fields;
    bool operator==(const Record&) const = default;
};

// A descriptor of a file in memory that holds text, closed on destruction.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& text) : m_fd(memfd_create("csv", MFD_CLOEXEC))
    {
        if (m_fd < 0 || write(m_fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())
            || lseek(m_fd, 0, SEEK_SET) != 0)
            throw std::runtime_error("cannot make a file in memory");
    }
    ~MemoryFile() { close(m_fd); }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

std::vector<Record> readAll(const std::string& text, std::size_t maxRecordSize)
{
    const MemoryFile input(text);
    CsvReader reader(input.fd(), maxRecordSize);
    std::vector<Record> records;
    while (reader.next())
        records.push_back({ reader.line(), { reader.fields().begin(), reader.fields().end() } });
    return records;
}

const std::string Text = "a,bc,,d\r\n"
                         "\"x,\"\"y\"\"\",\"line\none\",\"\"\n" // the longest record, 23 bytes
                         "\n"
                         "\"\"\"\"\"\"\"\",,\r\n"
                         "last,\"no end\"";

const std::vector<Record> Expected {
    { 1, { "a", "bc", "", "d" } },
    { 2, { "x,\"y\"", "line\none", "" } },
    { 4, { "" } },
    { 5, { "\"\"\"", "", "" } },
    { 6, { "last", "no end" } },
};

class ReaderBuffer : public testing::TestWithParam<std::size_t> { };

TEST_P(ReaderBuffer, SameRecordsWhateverTheBufferSize)
{
    EXPECT_EQ(readAll(Text, GetParam()), Expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReaderBuffer, testing::Values(23, 24, 25, 27, 29, 31, 37, 64, 1 << 20));

TEST(Reader, BlankLineIsOneEmptyField)
{
    const MemoryFile input("a\n\n\"\"\n");
    CsvReader reader(input.fd());
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.isBlank());
    ASSERT_TRUE(reader.next());
    EXPECT_TRUE(reader.isBlank());
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.isBlank()) << "a quoted empty field is data";
    EXPECT_FALSE(reader.next());
}

// The limit counts a record's bytes as they stand, quotes and the line end
// inside a quoted field included, and not the line end that ends it.
TEST(Reader, RecordOverTheLimitIsRefused)
{
    for (const char* end : { "", "\n", "\r\n" }) {
        EXPECT_EQ(readAll("short\n\"0123456\n012345\"" + std::string(end), 16).at(1).fields.at(0), "0123456\n012345")
            << "16 bytes and line end '" << end << "'";
        try {
            readAll("short\n\"0123456\n0123456\"" + std::string(end), 16);
            ADD_FAILURE() << "no error for 17 bytes and line end '" << end << "'";
        } catch (const CsvFormatError& error) {
            EXPECT_EQ(error.line(), 2);
            EXPECT_STREQ(error.what(), "line 2: the record is longer than 16 bytes, its line end not counted");
        }
    }
}

TEST(Reader, TooManyFieldsAreRefused)
{
    const std::string text = std::string(CsvReader::MaxFields, ',') + "\n";
    EXPECT_THROW(readAll(text, 1 << 20), CsvFormatError);
    EXPECT_EQ(readAll(text.substr(1), 1 << 20)[0].fields.size(), CsvReader::MaxFields);
}

TEST(Reader, EmptyInputHasNoRecords)
{
    EXPECT_TRUE(readAll("", 64).empty());
}

// Only a whole mark at the very start is skipped; a limit of 3 bytes crosses
// refills inside the mark.
TEST(Reader, ByteOrderMarkAtTheStartIsSkipped)
{
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        std::string text;
        std::vector<std::vector<std::string>> records;
    } cases[] {
        { mark + "\"a\"\n", { { "a" } } },
        { mark + "a,b", { { "a", "b" } } },
        { mark, {} },
        { mark + mark, { { mark } } },
        { "\xEF\xBB"
          "a",
            { { "\xEF\xBB"
                "a" } } },
        { "\xEF", { { "\xEF" } } },
        { "a\n" + mark, { { "a" }, { mark } } },
    };
    for (const std::size_t limit : { 3, 64 }) {
        for (const auto& c : cases) {
            std::vector<std::vector<std::string>> records;
            for (const Record& record : readAll(c.text, limit))
                records.push_back(record.fields);
            EXPECT_EQ(records, c.records) << testing::PrintToString(c.text) << ", limit " << limit;
        }
    }
}

// On a pipe the reader takes what has arrived: it returns a record as soon
// as its line end is there, and calls the wait handler only before a read
// that would wait. On a file it never waits. The handler writes the rest of
// the input; should the reader wait without calling it, a second thread
// writes the rest after a minute, so that the test fails instead of
// hanging. The rest is written once, by whichever comes first: a guard of a
// few seconds could fire on a loaded machine before the reader first waits.
TEST(Reader, WaitsOnlyWhenNoInputIsReady)
{
    using namespace std::chrono_literals;
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    const std::string first = "a,b\nc";
    ASSERT_EQ(write(pipeEnds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    std::promise<void> restWritten;
    std::once_flag restOnce;
    const auto writeRest = [&] {
        std::call_once(restOnce, [&] {
            EXPECT_EQ(write(pipeEnds[1], ",d\n", 3), 3);
            close(pipeEnds[1]);
            restWritten.set_value();
        });
    };
    std::thread fallback([&, written = restWritten.get_future()] {
        if (written.wait_for(60s) == std::future_status::timeout)
            writeRest();
    });
    CsvReader reader(pipeEnds[0]);
    int waits = 0;
    reader.onWait([&] {
        if (++waits == 1)
            writeRest();
    });
    const auto fields = [&] { return std::vector<std::string>(reader.fields().begin(), reader.fields().end()); };
    EXPECT_TRUE(reader.next());
    EXPECT_EQ(fields(), std::vector<std::string>({ "a", "b" }));
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(reader.next());
    EXPECT_EQ(fields(), std::vector<std::string>({ "c", "d" }));
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(waits, 1);
    fallback.join();
    close(pipeEnds[0]);

    const MemoryFile file(Text);
    CsvReader fromFile(file.fd(), 23);
    fromFile.onWait([&] { ++waits; });
    while (fromFile.next()) { }
    EXPECT_EQ(waits, 1);
}

} // namespace
