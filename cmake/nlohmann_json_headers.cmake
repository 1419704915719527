# nlohmann-json for a cross build. The header-only library is the same for every system, but
# its CMake package puts the build machine's whole /usr/include on the include path, ahead of
# the cross compiler's own C library: the headers come in through a folder that holds only
# them.
find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(nlohmann_json_staged "${CMAKE_BINARY_DIR}/nlohmann_json/include")
file(MAKE_DIRECTORY "${nlohmann_json_staged}")
file(CREATE_LINK "${NLOHMANN_JSON_INCLUDE_DIR}/nlohmann" "${nlohmann_json_staged}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${nlohmann_json_staged}")
