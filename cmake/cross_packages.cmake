# Libraries for a cross build, taken from the build machine where they are
# sources or headers: the MinGW sysroot has none of them.
#
# CLI11 and nlohmann-json are header-only. Their headers and package files
# are copied into the build tree, where the package files find the headers
# beside them, so that no host include folder reaches the cross compiler.
set(host_packages ${PROJECT_BINARY_DIR}/host-packages)
foreach(package CLI11:CLI nlohmann_json:nlohmann)
  string(REPLACE ":" ";" fields ${package})
  list(GET fields 0 name)
  list(GET fields 1 headers)
  file(COPY /usr/include/${headers} DESTINATION ${host_packages}/include)
  file(COPY /usr/share/cmake/${name} DESTINATION ${host_packages}/share/cmake)
  set(${name}_DIR ${host_packages}/share/cmake/${name} CACHE PATH "" FORCE)
endforeach()

# GoogleTest from the source that Debian's libgtest-dev ships.
if(TERVALO_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
