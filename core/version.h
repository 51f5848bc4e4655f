#pragma once

// The program's version, and what both programs print for --version.

#include <string>
#include <string_view>

namespace tervalo {

// "1.0": the version of the package, the window and tervalo-calc alike.
std::string_view programVersion();

// The answer to --version, as GNU programs give it: "NAME (TERVALO) 1.0",
// then the copyright and the licence, each line ended by a newline.
std::string versionText(std::string_view program);

} // namespace tervalo
