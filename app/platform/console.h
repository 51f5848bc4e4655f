#pragma once

// Where tervalo's answers without a window go, and the words for this
// platform's Qt options in its help, one implementation per platform: standard output or error, and on Windows, where tervalo is a
// program without a console of its own, the console of the command prompt
// that started it when neither is redirected.

#include <cstdio>
#include <string_view>

namespace tervalo::app::platform {

// Writes the whole text to the stream (stdout or stderr) and flushes it;
// false with errno set when it cannot (a full disk). Where there is nothing
// to write to (a Windows program started from no console, its output not
// redirected), the text goes nowhere and this is true.
bool writeToUser(std::FILE* stream, std::string_view text);

// The help's lines on the Qt options that this platform's Qt takes.
extern const std::string_view QtOptionsHelp;

} // namespace tervalo::app::platform
