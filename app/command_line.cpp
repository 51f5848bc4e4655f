#include "app/command_line.h"

#include "core/version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Help = R"(Usage: tervalo [QT-OPTION]...
Open the window that sizes gas filters: for a straight or an angled filter,
a nominal size, a gas and an operating point, it shows the pressure drop
across the filter and the flow velocity at its nominal bore. The window
speaks Croatian.

      --help     display this help and exit
      --version  output version information and exit

Qt's own options are taken as well, among them:
  -platform NAME     the windowing system plug-in (xcb, wayland)
  -display DISPLAY   the X display to open the window on
  -style STYLE       the widget style (Fusion)

The same results from the command line, for one point, a CSV file of many
or a table of every size: tervalo-calc (see tervalo-calc --help).
)";

// 0, or 1 with a message when standard output cannot take the text (a full
// disk), which would otherwise be lost silently.
int print(std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout)) {
        std::fprintf(stderr, "tervalo: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

std::optional<int> answerWithoutWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--help")
            return print(Help);
        if (argument == "--version")
            return print(tervalo::versionText("tervalo"));
    }
    return std::nullopt;
}
