#include "core/version.h"

#ifndef TERVALO_VERSION
#error "TERVALO_VERSION is set by the build (core/CMakeLists.txt)"
#endif

namespace tervalo {

std::string_view programVersion()
{
    return TERVALO_VERSION;
}

std::string versionText(std::string_view program)
{
    // As packaging/copyright has it.
    return std::string(program) + " (TERVALO) " + std::string(programVersion()) + "\n"
        + "Copyright (C) 2026 The TERVALO developers\n"
          "No licence has been granted yet: copying, changing and passing on this\n"
          "program need the copyright holders' permission.\n";
}

} // namespace tervalo
