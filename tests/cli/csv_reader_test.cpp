// The CSV reader on its own, with buffers small enough that records cross
// refills and move to the front of the buffer.

#include "cli/csv_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using tervalo::cli::CsvFormatError;
using tervalo::cli::CsvReader;

struct Record {
    long line;
    std::vector<std::string> fields;
    bool operator==(const Record&) const = default;
};

std::vector<Record> readAll(const std::string& text, std::size_t bufferSize)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> input(
        fmemopen(const_cast<char*>(text.data()), text.size(), "rb"), &std::fclose);
    if (text.empty())
        input.reset(std::tmpfile());
    CsvReader reader(input.get(), bufferSize);
    std::vector<Record> records;
    while (reader.next())
        records.push_back({ reader.line(), { reader.fields().begin(), reader.fields().end() } });
    return records;
}

const std::string Text = "a,bc,,d\r\n"
                         "\"x,\"\"y\"\"\",\"line\none\",\"\"\n"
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

INSTANTIATE_TEST_SUITE_P(Sizes, ReaderBuffer, testing::Values(26, 27, 29, 31, 37, 64, 1 << 20));

TEST(Reader, BlankLineIsOneEmptyField)
{
    std::string text = "a\n\n\"\"\n";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> input(fmemopen(text.data(), text.size(), "rb"), &std::fclose);
    CsvReader reader(input.get());
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.isBlank());
    ASSERT_TRUE(reader.next());
    EXPECT_TRUE(reader.isBlank());
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.isBlank()) << "a quoted empty field is data";
    EXPECT_FALSE(reader.next());
}

TEST(Reader, RecordLongerThanTheBufferIsRefused)
{
    try {
        readAll("short\n\"0123456789\n0123456789\"\n", 16);
        FAIL() << "no error";
    } catch (const CsvFormatError& error) {
        EXPECT_EQ(error.line(), 2);
        EXPECT_STREQ(error.what(), "line 2: the record is longer than 16 bytes");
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

} // namespace
