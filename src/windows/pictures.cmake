# The artwork as the Windows program carries it (included from windows.cmake): each SVG under
# assets/ rendered with rsvg-convert to PNG at its own size and at every size listed in
# picture_sizes.txt, all linked as RCDATA resources named PICTURE_<ASSET> and
# PICTURE_<ASSET>_<W>X<H> (see platform/win32/picture_resources.h).
set(picture_dir "${CMAKE_CURRENT_BINARY_DIR}/pictures")
set(picture_rc "${CMAKE_CURRENT_BINARY_DIR}/pictures.rc")
set(picture_rc_text "// The windows' pictures, rendered from the artwork at build time.\n")
set(picture_files)

function(tavimora_picture asset resource_name png_name)
  set(size_arguments ${ARGN})
  set(svg "${PROJECT_SOURCE_DIR}/assets/${asset}.svg")
  set(png "${picture_dir}/${png_name}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${picture_dir}"
    COMMAND "${RSVG_CONVERT}" ${size_arguments} -o "${png}" "${svg}"
    DEPENDS "${svg}"
    VERBATIM)
  string(TOUPPER "${resource_name}" resource_name)
  set(picture_rc_text "${picture_rc_text}${resource_name} RCDATA \"${png}\"\n" PARENT_SCOPE)
  set(picture_files ${picture_files} "${png}" PARENT_SCOPE)
endfunction()

file(GLOB picture_svgs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*.svg")
foreach(svg IN LISTS picture_svgs)
  get_filename_component(asset "${svg}" NAME_WE)
  tavimora_picture(${asset} "PICTURE_${asset}" "${asset}")
endforeach()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_CURRENT_LIST_DIR}/picture_sizes.txt")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/picture_sizes.txt" picture_sizes REGEX "^[a-z_]+ [0-9]+x[0-9]+$")
foreach(line IN LISTS picture_sizes)
  string(REGEX MATCH "^([a-z_]+) ([0-9]+)x([0-9]+)$" _ "${line}")
  set(asset "${CMAKE_MATCH_1}")
  set(width "${CMAKE_MATCH_2}")
  set(height "${CMAKE_MATCH_3}")
  # Both sides given: the SVG is stretched to exactly that box, as the other renderer draws it.
  tavimora_picture(${asset} "PICTURE_${asset}_${width}X${height}" "${asset}-${width}x${height}"
                   -w ${width} -h ${height})
endforeach()

file(WRITE "${picture_rc}.in" "${picture_rc_text}")
configure_file("${picture_rc}.in" "${picture_rc}" COPYONLY)
set_source_files_properties("${picture_rc}" PROPERTIES OBJECT_DEPENDS "${picture_files}")
add_library(tavimora_pictures OBJECT "${picture_rc}" ${picture_files})
