#include "run_process.h"

#include <algorithm>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tervalo::test {

namespace {

std::string temporaryPath()
{
    std::string path = "/tmp/tervalo-cli-test-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    close(fd);
    return path;
}

} // namespace

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TemporaryFile::TemporaryFile(std::string_view contents) : m_path(temporaryPath())
{
    std::ofstream(m_path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

TemporaryFile::~TemporaryFile()
{
    unlink(m_path.c_str());
}

ProcessResult runCalc(const std::vector<std::string>& arguments, const ProcessOptions& options)
{
    const TemporaryFile input(options.input);
    const TemporaryFile out("");
    const TemporaryFile err("");

    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& extra : options.environment)
            replaced = replaced || extra.substr(0, extra.find('=')) == name;
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());

    std::vector<std::string> argv { TERVALO_CALC };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers;
    for (std::string& a : argv)
        argvPointers.push_back(a.data());
    argvPointers.push_back(nullptr);
    std::vector<char*> environmentPointers;
    for (std::string& e : environment)
        environmentPointers.push_back(e.data());
    environmentPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.path().c_str(), O_RDONLY, 0);
    const std::string& outputPath = options.outputPath.empty() ? out.path() : options.outputPath;
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    const int spawned
        = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv[0]);

    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ProcessResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = readFile(out.path());
    result.err = readFile(err.path());
    return result;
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

} // namespace tervalo::test
