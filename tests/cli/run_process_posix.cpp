#include "run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace tervalo::test {

struct CoProcess::Child {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
};

bool argumentCanHold(std::string_view)
{
    return true;
}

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

TemporaryFile::TemporaryFile(std::string_view contents) : m_path(temporaryPath())
{
    std::ofstream(m_path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

TemporaryFile::~TemporaryFile()
{
    unlink(m_path.c_str());
}

namespace {

// The texts as the NUL-terminated list that posix_spawn takes; they must
// outlive it.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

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
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> environmentPointers = pointersTo(environment);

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

CoProcess::CoProcess(const std::vector<std::string>& arguments) : m_child(std::make_unique<Child>())
{
    signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> argv { TERVALO_CALC };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers = pointersTo(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    const int spawned = posix_spawn(&m_child->pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    m_child->input = input[1];
    m_child->output = output[0];
    if (spawned != 0) {
        m_child->pid = -1;
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

CoProcess::~CoProcess()
{
    if (m_child->input >= 0)
        close(m_child->input);
    if (m_child->output >= 0)
        close(m_child->output);
    if (m_child->pid > 0) {
        kill(m_child->pid, SIGKILL);
        waitpid(m_child->pid, nullptr, 0);
    }
}

bool CoProcess::write(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(m_child->input, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> CoProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto line = takePendingLine())
            return line;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready { m_child->output, POLLIN, 0 };
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t count = read(m_child->output, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        m_pending.append(buffer, static_cast<std::size_t>(count));
    }
}

int CoProcess::finish()
{
    close(m_child->input);
    m_child->input = -1;
    int wstatus = 0;
    waitpid(m_child->pid, &wstatus, 0);
    m_child->pid = -1;
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

int CoProcess::endWith(int signal)
{
    kill(m_child->pid, signal);
    close(m_child->input);
    m_child->input = -1;
    int wstatus = 0;
    waitpid(m_child->pid, &wstatus, 0);
    m_child->pid = -1;
    return WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : -1;
}

} // namespace tervalo::test
