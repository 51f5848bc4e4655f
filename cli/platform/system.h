#pragma once

// What the command line needs of the operating system beyond standard C++,
// one implementation per platform (system_posix.cpp, system_windows.cpp):
// the arguments and the standard streams as the platform's own programs
// treat them, opening a named file, and reading input as it arrives.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli::platform {

// The program's arguments after its name, in UTF-8.
std::vector<std::string> programArguments(int argc, char** argv);

// Called once before anything is read or written: the console shows UTF-8,
// and the standard streams are read and written byte for byte (the CSV
// reader takes LF and CR LF itself; the writer ends lines as asked).
void prepareStandardStreams();

// std::fwrite of text, the count of bytes written. On Windows, a console
// on standard output or error takes the text in one write, as UTF-16: the
// C runtime writes to a console byte by byte, which shows each letter
// beyond ASCII as two boxes, whatever the code page.
std::size_t writeText(std::FILE* stream, std::string_view text);

// std::fopen for a path in UTF-8; null with errno set when it fails.
std::FILE* openFile(const std::string& path, const char* mode);

// std::remove for a path in UTF-8.
bool removeFile(const std::string& path);

// Whether the path is (or links to) something that is written into rather
// than replaced by a renamed file: a FIFO, a device. Never on Windows, whose
// file system has no FIFOs.
bool writtenInPlace(const std::string& path);

// The name under which a library that opens files with the C library's own
// calls (libxlsxwriter, minizip) finds the file or folder at path, which
// must exist: the path itself on POSIX; on Windows, whose C library reads a
// name in the ANSI code page, the path in that code page or else its short
// (8.3) form, whichever names it exactly; empty when neither does.
std::string libraryName(const std::string& path);

// The user's folder for temporary files, in UTF-8; empty with errno set when
// there is none.
std::string temporaryFolder();

// Whether a read of the descriptor would return at once: data, the end of
// the input or an error is there.
bool inputReady(int input);

// Up to size bytes of what is there, waiting for at least one; 0 at the end
// of the input, -1 with errno set on an error.
long readInput(int input, char* buffer, std::size_t size);

// The processors this process may run on, at least 1.
unsigned processorsAvailable();

// The last c among the size bytes from bytes, or null (memrchr).
const char* findLast(const char* bytes, char c, std::size_t size);

// A new empty file in folder, named from stem with a unique ending, with the
// permissions a file the user makes gets; its path, or empty with errno set.
std::string createTemporaryFile(const std::string& folder, const std::string& stem);

// A new empty file in folder that only the user may open, named prefix, a
// unique part, then extension; its path, or empty with errno set
// (ENAMETOOLONG where the path would be too long).
std::string createPrivateTemporaryFile(
    const std::string& folder, const std::string& prefix, const std::string& extension);

// A new file in folder, open for reading and writing, that is gone once
// closed; null with errno set.
std::FILE* openScratchFile(const std::string& folder);

// Moves from over to, replacing a file there; false with errno set.
bool replaceFile(const std::string& from, const std::string& to);

// While it lives, the C library formats numbers on this thread as the "C"
// locale does ('.' as the point), whatever locale the process has set.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace tervalo::cli::platform
