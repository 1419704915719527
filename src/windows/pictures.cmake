# The artwork as the Windows program carries it (included from windows.cmake): the PNGs of
# cmake/pictures.cmake linked as RCDATA resources named after their files, PICTURE_<ASSET>
# and PICTURE_<ASSET>_<W>X<H> (see platform/win32/picture_resources.h).
include("${PROJECT_SOURCE_DIR}/cmake/pictures.cmake")
tavimora_render_pictures("${CMAKE_CURRENT_BINARY_DIR}/pictures" picture_files)

set(picture_rc "${CMAKE_CURRENT_BINARY_DIR}/pictures.rc")
set(picture_rc_text "// The windows' pictures, rendered from the artwork at build time.\n")
foreach(png IN LISTS picture_files)
  get_filename_component(rendition "${png}" NAME_WE)
  string(REPLACE "-" "_" resource_name "PICTURE_${rendition}")
  string(TOUPPER "${resource_name}" resource_name)
  string(APPEND picture_rc_text "${resource_name} RCDATA \"${png}\"\n")
endforeach()

file(WRITE "${picture_rc}.in" "${picture_rc_text}")
configure_file("${picture_rc}.in" "${picture_rc}" COPYONLY)
set_source_files_properties("${picture_rc}" PROPERTIES OBJECT_DEPENDS "${picture_files}")
add_library(tavimora_pictures OBJECT "${picture_rc}" ${picture_files})
