# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# so that std::thread and std::mutex are there), for TERVALO and for the Qt it
# is built against.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TERVALO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TERVALO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERVALO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TERVALO_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot (and from the prefixes
# named in CMAKE_PREFIX_PATH), programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TERVALO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Prefixes built for this target (Qt for Windows), searched like the sysroot.
if(TERVALO_TARGET_PREFIXES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TERVALO_TARGET_PREFIXES})
endif()
