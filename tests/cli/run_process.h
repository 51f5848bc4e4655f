#pragma once

// Runs tervalo-calc as a child process, the way a user's shell would.

#include <string>
#include <string_view>
#include <vector>

namespace tervalo::test {

struct ProcessResult {
    int status = -1; // the exit status; -1 when the child did not exit normally
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::string input {}; // standard input
    std::vector<std::string> environment {}; // NAME=value, added to (or replacing in) this process's
    std::string outputPath {}; // standard output goes here instead, when given
};

ProcessResult runCalc(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

std::string readFile(const std::string& path);

// A file that is removed when this goes out of scope.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view contents);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace tervalo::test
