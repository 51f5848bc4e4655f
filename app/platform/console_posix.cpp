#include "app/platform/console.h"

namespace tervalo::app::platform {

const std::string_view QtOptionsHelp = R"(  -platform NAME     the windowing system plug-in (xcb, wayland)
  -display DISPLAY   the X display to open the window on
  -style STYLE       the widget style (Fusion)
)";

bool writeToUser(std::FILE* stream, std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

} // namespace tervalo::app::platform
