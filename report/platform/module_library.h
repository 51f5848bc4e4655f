#pragma once

// Loading the drawing module, the operating system's way: where the running
// program is, where the module may be beside it, and the library calls.

#include <string>
#include <vector>

namespace tervalo::report::platform {

// The module's file name.
extern const char* const ModuleFileName;

// The files the module is looked for in, first to last: where an installed
// program finds it, then where it is in the build tree. Relative to the
// running program only, never to a place the environment names. Throws
// OutputError when the program's own path is unknown.
std::vector<std::string> moduleCandidates();

bool fileExists(const std::string& path);

// The loaded library, or null with the system's reason in error.
void* openLibrary(const std::string& path, std::string& error);

// The address of an unmangled entry point, or null.
void* librarySymbol(void* library, const char* name);

} // namespace tervalo::report::platform
