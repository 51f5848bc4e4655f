#include "run_process.h"

#include "cli/platform/windows_text.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace tervalo::test {

using cli::platform::utf8FromWide;
using cli::platform::wideFromUtf8;

struct CoProcess::Child {
    HANDLE process = nullptr;
    HANDLE input = nullptr;
    HANDLE output = nullptr;
};

bool argumentCanHold(std::string_view bytes)
{
    return cli::platform::survivesWide(bytes);
}

namespace {

std::string temporaryPath()
{
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"trv", 0, path) == 0)
        throw std::runtime_error("GetTempFileName failed");
    return utf8FromWide(path);
}

// One argument as CommandLineToArgvW reads it back: in quotes, with the
// backslashes before a quote (and before the closing one) doubled.
std::wstring quoted(const std::wstring& argument)
{
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

std::wstring commandLine(const std::vector<std::string>& arguments)
{
    std::wstring line = quoted(wideFromUtf8(TERVALO_CALC));
    for (const std::string& argument : arguments)
        line += L" " + quoted(wideFromUtf8(argument));
    return line;
}

// This process's environment with the given NAME=value entries added or
// replacing, as the block CreateProcessW takes.
std::wstring environmentBlock(const std::vector<std::string>& extra)
{
    std::vector<std::wstring> entries;
    wchar_t* own = GetEnvironmentStringsW();
    for (const wchar_t* entry = own; *entry; entry += wcslen(entry) + 1)
        entries.emplace_back(entry);
    FreeEnvironmentStringsW(own);
    for (const std::string& text : extra) {
        const std::wstring entry = wideFromUtf8(text);
        const std::wstring name = entry.substr(0, entry.find(L'=') + 1);
        std::erase_if(
            entries, [&](const std::wstring& e) { return _wcsnicmp(e.c_str(), name.c_str(), name.size()) == 0; });
        entries.push_back(entry);
    }
    std::wstring block;
    for (const std::wstring& entry : entries)
        block += entry + L'\0';
    return block + L'\0';
}

HANDLE openInherited(const std::string& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    const HANDLE handle = CreateFileW(wideFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
        disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path);
    return handle;
}

HANDLE start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, HANDLE input,
    HANDLE output, HANDLE error)
{
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process {};
    std::wstring line = commandLine(arguments);
    std::wstring block = environmentBlock(environment);
    // Under wine a start now and then fails on a busy machine; a few tries
    // tell that from a program that cannot start.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                nullptr, &startup, &process))
            break;
        if (attempt == 5)
            throw std::runtime_error(
                std::string("cannot start ") + TERVALO_CALC + ": error " + std::to_string(GetLastError()));
        Sleep(200);
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

int exitStatus(HANDLE process)
{
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}

} // namespace

TemporaryFile::TemporaryFile(std::string_view contents) : m_path(temporaryPath())
{
    std::ofstream(std::filesystem::path(wideFromUtf8(m_path)), std::ios::binary)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

TemporaryFile::~TemporaryFile()
{
    DeleteFileW(wideFromUtf8(m_path).c_str());
}

ProcessResult runCalc(const std::vector<std::string>& arguments, const ProcessOptions& options)
{
    const TemporaryFile input(options.input);
    const TemporaryFile out("");
    const TemporaryFile err("");
    const std::string& outputPath = options.outputPath.empty() ? out.path() : options.outputPath;
    const HANDLE in = openInherited(input.path(), GENERIC_READ, OPEN_EXISTING);
    const HANDLE outHandle = openInherited(outputPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE errHandle = openInherited(err.path(), GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE process = nullptr;
    try {
        process = start(arguments, options.environment, in, outHandle, errHandle);
    } catch (...) {
        CloseHandle(in);
        CloseHandle(outHandle);
        CloseHandle(errHandle);
        throw;
    }
    CloseHandle(in);
    CloseHandle(outHandle);
    CloseHandle(errHandle);
    ProcessResult result;
    result.status = exitStatus(process);
    result.out = readFile(out.path());
    result.err = readFile(err.path());
    return result;
}

CoProcess::CoProcess(const std::vector<std::string>& arguments) : m_child(std::make_unique<Child>())
{
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    HANDLE inputRead = nullptr;
    HANDLE outputWrite = nullptr;
    if (!CreatePipe(&inputRead, &m_child->input, &inherit, 0)
        || !CreatePipe(&m_child->output, &outputWrite, &inherit, 0))
        throw std::runtime_error("CreatePipe failed");
    // The child inherits only its own ends.
    SetHandleInformation(m_child->input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(m_child->output, HANDLE_FLAG_INHERIT, 0);
    try {
        m_child->process = start(arguments, {}, inputRead, outputWrite, GetStdHandle(STD_ERROR_HANDLE));
    } catch (...) {
        CloseHandle(inputRead);
        CloseHandle(outputWrite);
        throw;
    }
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
}

CoProcess::~CoProcess()
{
    if (m_child->input)
        CloseHandle(m_child->input);
    if (m_child->output)
        CloseHandle(m_child->output);
    if (m_child->process) {
        TerminateProcess(m_child->process, 1);
        WaitForSingleObject(m_child->process, INFINITE);
        CloseHandle(m_child->process);
    }
}

bool CoProcess::write(std::string_view text)
{
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(m_child->input, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

std::optional<std::string> CoProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto line = takePendingLine())
            return line;
        DWORD available = 0;
        if (!PeekNamedPipe(m_child->output, nullptr, 0, nullptr, &available, nullptr))
            return std::nullopt;
        if (available == 0) {
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        char buffer[4096];
        DWORD count = 0;
        if (!ReadFile(m_child->output, buffer, std::min<DWORD>(available, sizeof buffer), &count, nullptr)
            || count == 0)
            return std::nullopt;
        m_pending.append(buffer, count);
    }
}

int CoProcess::finish()
{
    CloseHandle(m_child->input);
    m_child->input = nullptr;
    const int status = exitStatus(m_child->process);
    m_child->process = nullptr;
    return status;
}

} // namespace tervalo::test
