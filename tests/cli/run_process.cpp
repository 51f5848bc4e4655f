#include "run_process.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tervalo::test {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// The records of a CSV text, each as its raw field texts.
std::vector<std::vector<std::string_view>> rawRecords(std::string_view csv)
{
    std::vector<std::vector<std::string_view>> records;
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == '\n')) {
            fields.push_back(csv.substr(start, i - start));
            start = i + 1;
            if (c == '\n') {
                records.push_back(std::move(fields));
                fields.clear();
            }
        }
    }
    if (start < csv.size()) {
        fields.push_back(csv.substr(start));
        records.push_back(std::move(fields));
    }
    return records;
}

} // namespace

std::string withoutModelLine(const std::string& err)
{
    std::string kept;
    for (std::size_t begin = 0; begin < err.size();) {
        std::size_t end = err.find('\n', begin);
        end = end == std::string::npos ? err.size() : end + 1;
        const std::string_view line(err.data() + begin, end - begin);
        const bool model = line.starts_with("tervalo-calc: warning: ")
            && (line.find("The pressure drop is by ") != std::string_view::npos
                || line.find("The pressure drops are by ") != std::string_view::npos)
            && line.find(" (--model ") != std::string_view::npos;
        if (!model)
            kept.append(line);
        begin = end;
    }
    return kept;
}

std::string keepColumns(std::string_view csv, const std::vector<std::string_view>& names)
{
    const auto records = rawRecords(csv);
    if (records.empty())
        return {};
    std::vector<std::size_t> positions;
    for (const std::string_view name : names) {
        const auto& header = records.front();
        positions.push_back(static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin()));
    }
    std::string text;
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            if (i > 0)
                text += ',';
            if (positions[i] < records[r].size())
                text.append(records[r][positions[i]]);
            else if (r == 0)
                text.append("<missing ").append(names[i]).append(">");
        }
        text += '\n';
    }
    return text;
}

std::optional<std::string> CoProcess::takePendingLine()
{
    const std::size_t end = m_pending.find('\n');
    if (end == std::string::npos)
        return std::nullopt;
    std::string line = m_pending.substr(0, end + 1);
    m_pending.erase(0, end + 1);
    return line;
}

} // namespace tervalo::test
