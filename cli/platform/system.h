#pragma once

// What the command line needs of the operating system beyond standard C++,
// one implementation per platform (system_posix.cpp, system_windows.cpp):
// the arguments and the standard streams as the platform's own programs
// treat them, opening a named file, and reading input as it arrives.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace tervalo::cli::platform {

// The program's arguments after its name, in UTF-8.
std::vector<std::string> programArguments(int argc, char** argv);

// Called once before anything is read or written: the console shows UTF-8,
// and the standard streams are read and written byte for byte (the CSV
// reader takes LF and CR LF itself; the writer ends lines as asked).
void prepareStandardStreams();

// std::fopen for a path in UTF-8; null with errno set when it fails.
std::FILE* openFile(const std::string& path, const char* mode);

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

} // namespace tervalo::cli::platform
