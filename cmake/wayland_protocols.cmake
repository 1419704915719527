# Wayland protocols the program speaks, compiled by wayland-scanner from their descriptions.
pkg_get_variable(TAVIMORA_WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT TAVIMORA_WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-scanner not found: run scripts/setup")
endif()

# Adds to `target` the header of `side` (client or server) for the protocol in `xml`, in a
# folder of the target's includes. The interfaces' definitions, the same for both sides, come
# from the library tavimora_wayland_protocols.
function(tavimora_wayland_protocol_header target side xml)
  get_filename_component(base "${xml}" NAME_WE)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/wayland-${side}")
  set(header "${dir}/${base}-${side}-protocol.h")
  add_custom_command(OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
    COMMAND "${TAVIMORA_WAYLAND_SCANNER}" ${side}-header "${xml}" "${header}"
    DEPENDS "${xml}" VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PUBLIC "${dir}")
endfunction()

# The interfaces' definitions of every protocol in `ARGN`, in one library.
function(tavimora_wayland_protocol_code library)
  set(sources)
  foreach(xml IN LISTS ARGN)
    get_filename_component(base "${xml}" NAME_WE)
    set(code "${CMAKE_CURRENT_BINARY_DIR}/wayland-code/${base}-protocol.c")
    add_custom_command(OUTPUT "${code}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/wayland-code"
      COMMAND "${TAVIMORA_WAYLAND_SCANNER}" private-code "${xml}" "${code}"
      DEPENDS "${xml}" VERBATIM)
    list(APPEND sources "${code}")
  endforeach()
  add_library(${library} STATIC ${sources})
  target_link_libraries(${library} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
