// 1,200 operating points with the texts an exact rational model gives for
// them, entered as into a fresh window and calculated with the button.

#include "core/answer.h"
#include "core/calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Record = std::vector<std::string>;

// Reads RFC 4180 records; enough for the fixture files, which quote fields
// holding commas and quotes.
std::vector<Record> readCsv(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<Record> records;
    Record record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    return records;
}

struct VectorFile {
    const char* name;
    char32_t decimalSymbol;
};

class Vectors : public testing::TestWithParam<VectorFile> { };

TEST_P(Vectors, EveryPointGivesTheExactTexts)
{
    const auto records = readCsv(std::string(TERVALO_TEST_DATA) + "/" + GetParam().name);
    ASSERT_EQ(records.size(), 601u);
    ASSERT_EQ(records[0],
        (Record {
            "filter", "size", "medium", "flow", "pressure", "temperature", "pressure_drop", "velocity", "message" }));
    int mismatches = 0;
    for (std::size_t line = 1; line < records.size(); ++line) {
        const Record& r = records[line];
        ASSERT_EQ(r.size(), 9u) << "line " << line + 1;
        const auto filter = std::find_if(tervalo::FilterTable.begin(), tervalo::FilterTable.end(),
            [&r](const tervalo::FilterRow& row) { return row.name == r[0]; });
        ASSERT_NE(filter, tervalo::FilterTable.end()) << "line " << line + 1 << ": " << r[0];
        const tervalo::FilterKind kind = filter->kind;
        const tervalo::OperatingPoint point { kind, tervalo::findSize(kind, r[1]), tervalo::findMedium(r[2]),
            { r[3], r[4], r[5] } };
        const tervalo::PointAnswer answer = tervalo::answerPoint(point, GetParam().decimalSymbol);
        const std::string& drop = answer.pressureDropText;
        const std::string& velocity = answer.velocityText;
        const std::string& message = answer.message;
        const Record expected { r[6], r[7], r[8] };
        const Record actual { drop, velocity, message };
        if (actual != expected && ++mismatches <= 10) {
            ADD_FAILURE() << "line " << line + 1 << ": " << r[3] << " | " << r[4] << " | " << r[5] << "\n  got " << drop
                          << " " << velocity << " " << message << "\n  want " << r[6] << " " << r[7] << " " << r[8];
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, Vectors,
    testing::Values(
        VectorFile { "operating-points-point.csv", U'.' }, VectorFile { "operating-points-comma.csv", U',' }),
    [](const auto& info) { return info.param.decimalSymbol == U'.' ? "Point" : "Comma"; });

} // namespace
