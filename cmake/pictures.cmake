# The artwork as the programs carry it: each SVG under assets/ rendered with rsvg-convert at
# build time, to a PNG at its own size (<asset>.png) and at every size that
# assets/picture_sizes.txt lists (<asset>-<W>x<H>.png). Drawn from those, a picture costs a
# PNG decode instead of parsing and rasterising its SVG while the program starts.
#
#   tavimora_render_pictures(<folder> <files_variable>)
#
# writes the PNGs into <folder> when a target uses them and sets <files_variable> to their
# paths. Call it from the directory whose targets use the files.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

function(tavimora_render_pictures folder files_variable)
  set(files)
  file(GLOB svgs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*.svg")
  set(renditions)
  foreach(svg IN LISTS svgs)
    get_filename_component(asset "${svg}" NAME_WE)
    list(APPEND renditions "${asset}")
  endforeach()

  set(size_list "${PROJECT_SOURCE_DIR}/assets/picture_sizes.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${size_list}")
  file(STRINGS "${size_list}" sized REGEX "^[a-z_]+ [0-9]+x[0-9]+$")
  list(TRANSFORM sized REPLACE " " "-")
  list(APPEND renditions ${sized})

  foreach(rendition IN LISTS renditions)
    string(REGEX MATCH "^([a-z_]+)(-([0-9]+)x([0-9]+))?$" _ "${rendition}")
    set(svg "${PROJECT_SOURCE_DIR}/assets/${CMAKE_MATCH_1}.svg")
    set(png "${folder}/${rendition}.png")
    set(size_arguments)
    if(CMAKE_MATCH_2)
      # Both sides given: the SVG is stretched to exactly that many pixels, the picture's box
      # rounded to whole device pixels, where the renderers draw it pixel for pixel.
      set(size_arguments -w ${CMAKE_MATCH_3} -h ${CMAKE_MATCH_4})
    endif()
    add_custom_command(OUTPUT "${png}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
      COMMAND "${RSVG_CONVERT}" ${size_arguments} -o "${png}" "${svg}"
      DEPENDS "${svg}"
      VERBATIM)
    list(APPEND files "${png}")
  endforeach()
  set(${files_variable} ${files} PARENT_SCOPE)
endfunction()
