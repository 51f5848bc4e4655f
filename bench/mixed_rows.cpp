#include "bench/mixed_rows.h"

#include "core/calculator.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace tervalo::bench {

bool writeMixedRows(const std::filesystem::path& path, long rows)
{
    using tervalo::FilterTable;
    using tervalo::MediumTable;
    std::mt19937_64 random(20240611);
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const auto number = [&](double low, double high, int decimals) {
        const double value = low + (high - low) * std::generate_canonical<double, 53>(random);
        char text[40];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return std::string(text);
    };

    const std::filesystem::path partial = path.string() + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "w");
    if (!file)
        return false;
    std::fputs("filter,size,medium,flow,pressure,temperature\n", file);
    for (long row = 0; row < rows; ++row) {
        const tervalo::FilterRow& filter = FilterTable[pick(FilterTable.size())];
        const std::string size(filter.sizes[pick(filter.sizes.size())].label);
        std::string flow = number(1, 5000, static_cast<int>(pick(4)));
        std::string pressure = number(1, 16, static_cast<int>(pick(3)));
        std::string temperature = number(-20, 60, static_cast<int>(pick(2)));
        if (row % 100 == 37)
            pressure.clear();
        if (row % 1000 == 501)
            flow += "x";
        std::string medium(MediumTable[pick(MediumTable.size())].label);
        if (row % 50 == 3)
            medium = "\"" + medium + "\"";
        std::fprintf(file, "%s,%s,%s,%s,%s,%s\n", std::string(filter.name).c_str(), size.c_str(), medium.c_str(),
            flow.c_str(), pressure.c_str(), temperature.c_str());
    }
    if (std::fclose(file) != 0)
        return false;
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

} // namespace tervalo::bench
