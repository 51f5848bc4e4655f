// The batch with two columns of a test build's own (extra_column/
// extra_columns.h) added to its column table and nothing else changed: the
// columns take the size, the gas that entered and the absolute pressure from
// what each row read, over rows of a listed gas, of the row's own gas, and
// rows that were not computed or that no point answered.

#include "cli/commands/batch_rows.h"
#include "core/pressure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <span>
#include <utility>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tervalo::cli::BatchSettings;

// The output's last two fields of each line: the test build's columns.
std::vector<std::string> extraCells(const std::string& input, const BatchSettings& settings)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    EXPECT_TRUE(file);
    std::fputs(input.c_str(), file.get());
    std::rewind(file.get());
    std::string output;
    tervalo::cli::runBatch(
        file.get(),
        [&output](const tervalo::cli::CsvDialect& dialect) {
            return std::make_unique<tervalo::cli::CsvRowOutput>(output, dialect);
        },
        settings);
    std::vector<std::string> cells;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t last = line.rfind(',');
        const std::size_t before = line.rfind(',', last - 1);
        cells.push_back(line.substr(before + 1));
    }
    return cells;
}

TEST(ExtraBatchColumn, TakesTheRowsValuesOverEveryKindOfRow)
{
    const std::string input = "filter,size,medium,flow,pressure,temperature,relative_density\n"
                              "straight,DN50,Zrak,100,1.01325,0,\n"
                              "angled,DN80,Moj plin,100,2.0265,0,0.62\n"
                              "straight,DN50,Zrak,abc,2.0265,0,\n"
                              "angled,DN25,Propan,,1.01325,0,\n"
                              "straight,,Zrak,100,1.01325,0,\n"
                              "straight,DN999,Zrak,100,2,15,\n"
                              "straight,DN50,Zrak,100,1.01325,0,x\n"
                              "straight,DN50\n";
    const std::vector<std::string> expected {
        "bore_diameter,gas_density",
        "55,1.293", // air at normal conditions
        "82,1.603", // the row's own gas at twice the atmosphere
        "55,2.586", // a flow that cannot be read: the other fields are read all the same
        "28,2.019", // not computed, no flow
        ",1.293", // no size
        ",", // a size that names no row
        ",", // a relative density that cannot be read
        ",", // the wrong number of fields
    };
    EXPECT_EQ(extraCells(input, {}), expected);

    // A gauge pressure enters absolute.
    BatchSettings gauge;
    gauge.atmosphere = tervalo::StandardAtmosphere;
    const std::vector<std::string> gaugeCells = extraCells(
        "filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,1.01325,0\nstraight,DN50,Zrak,100,,0\n",
        gauge);
    EXPECT_EQ(gaugeCells, (std::vector<std::string> { "bore_diameter,gas_density", "55,2.586", "55," }));
}

// What a workbook is handed: each cell's text, and its number where it has one.
class RecordedOutput : public tervalo::cli::RowOutput {
public:
    explicit RecordedOutput(std::vector<std::vector<std::pair<std::string, std::optional<double>>>>& rows)
        : m_rows(rows)
    {
    }
    bool storesNumbers() const override { return true; }
    void header(std::span<const tervalo::cli::Column>) override { }
    void row(std::span<const tervalo::cli::Cell> cells) override
    {
        auto& row = m_rows.emplace_back();
        for (const tervalo::cli::Cell& cell : cells)
            row.emplace_back(std::string(cell.text), cell.number ? std::optional<double>(*cell.number) : std::nullopt);
    }
    void flush() override { }
    void finish() override { }

private:
    std::vector<std::vector<std::pair<std::string, std::optional<double>>>>& m_rows;
};

// A column of one's own gives a number where it has one, which a workbook
// stores as a number: the bore 55 as 55, the density as the double shown.
TEST(ExtraBatchColumn, GivesNumbersToAWorkbook)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(file);
    std::fputs("filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,1.01325,0\nstraight,,Zrak,1,2,3\n",
        file.get());
    std::rewind(file.get());
    std::vector<std::vector<std::pair<std::string, std::optional<double>>>> rows;
    tervalo::cli::runBatch(
        file.get(), [&rows](const tervalo::cli::CsvDialect&) { return std::make_unique<RecordedOutput>(rows); }, {});
    ASSERT_EQ(rows.size(), 2u);
    const auto& computed = rows[0];
    ASSERT_GE(computed.size(), 2u);
    const auto& bore = computed[computed.size() - 2];
    const auto& density = computed.back();
    EXPECT_EQ(bore.first, "55");
    EXPECT_EQ(bore.second, std::optional<double>(55.0));
    EXPECT_EQ(density.first, "1.293");
    ASSERT_TRUE(density.second);
    EXPECT_NEAR(*density.second, 1.2928, 1e-12);
    // No size: no bore, and no number for it.
    const auto& sizeless = rows[1];
    EXPECT_EQ(sizeless[sizeless.size() - 2], (std::pair<std::string, std::optional<double>> { "", std::nullopt }));
}

} // namespace
