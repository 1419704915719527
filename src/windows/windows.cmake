# The Windows build (included from src/CMakeLists.txt): the Win32 services, the program's
# resources and tavimora.exe.

# Win32: GDI gamma, registry, mutex and window messages, WinHTTP, COM GUIDs, the shell and
# its address parsing.
tavimora_library(tavimora_win32 platform/win32)
target_link_libraries(tavimora_win32 PUBLIC tavimora_platform_api tavimora_scene
  user32 gdi32 advapi32 ole32 winhttp shell32 shlwapi gdiplus shcore wtsapi32)

# The place of each Windows time zone, from CLDR's mapping to the time zone database and the
# database's own coordinates (Debian's unicode-cldr-core and tzdata), for the smart adjustment.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TAVIMORA_WINDOWS_ZONES "/usr/share/unicode/cldr/common/supplemental/windowsZones.xml"
    CACHE FILEPATH "CLDR's windowsZones.xml")
set(TAVIMORA_ZONEINFO "/usr/share/zoneinfo" CACHE PATH "the time zone database's folder")
set(zone_places_dir "${CMAKE_CURRENT_BINARY_DIR}/zones")
add_custom_command(OUTPUT "${zone_places_dir}/windows_zone_places.inc"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${zone_places_dir}"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/windows_zone_places.py"
          "${TAVIMORA_WINDOWS_ZONES}" "${TAVIMORA_ZONEINFO}"
          "${zone_places_dir}/windows_zone_places.inc"
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/windows_zone_places.py" "${TAVIMORA_WINDOWS_ZONES}"
          "${TAVIMORA_ZONEINFO}/zone1970.tab"
  COMMENT "Placing the Windows time zones"
  VERBATIM)
target_sources(tavimora_win32 PRIVATE "${zone_places_dir}/windows_zone_places.inc")
target_include_directories(tavimora_win32 PRIVATE "${zone_places_dir}")

# The icon, drawn from the artwork at the sizes the shell asks for: the tray picture at 16 px,
# where the ball's details would blur, and the ball itself above that.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
set(icon_dir "${CMAKE_CURRENT_BINARY_DIR}/icon")
set(icon "${icon_dir}/tavimora.ico")
set(icon_steps COMMAND "${CMAKE_COMMAND}" -E make_directory "${icon_dir}"
  COMMAND "${RSVG_CONVERT}" -w 16 -h 16 -o "${icon_dir}/16.png" "${PROJECT_SOURCE_DIR}/assets/tray.svg")
set(icon_pictures "${icon_dir}/16.png")
foreach(size 32 48 256)
  # The ball is a pixel taller than wide: fit it, then centre it on a square.
  list(APPEND icon_steps
    COMMAND "${RSVG_CONVERT}" -a -w ${size} -h ${size} -o "${icon_dir}/ball-${size}.png"
            "${PROJECT_SOURCE_DIR}/assets/ball.svg"
    COMMAND "${IMAGEMAGICK_CONVERT}" "${icon_dir}/ball-${size}.png" -background none
            -gravity center -extent ${size}x${size} "PNG32:${icon_dir}/${size}.png")
  list(APPEND icon_pictures "${icon_dir}/${size}.png")
endforeach()
add_custom_command(OUTPUT "${icon}"
  ${icon_steps}
  COMMAND "${IMAGEMAGICK_CONVERT}" ${icon_pictures} "${icon}"
  DEPENDS "${PROJECT_SOURCE_DIR}/assets/tray.svg" "${PROJECT_SOURCE_DIR}/assets/ball.svg"
  COMMENT "Drawing the program's icon"
  VERBATIM)

# The tray picture at the notification area's sizes for 100 % to 200 % scaling: drawn for
# 16 px, it stays crisper scaled up from its own shapes than the ball shrunk down.
set(tray_icon "${icon_dir}/tray.ico")
set(tray_steps)
set(tray_pictures)
foreach(size 16 20 24 32)
  list(APPEND tray_steps COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size}
    -o "${icon_dir}/tray-${size}.png" "${PROJECT_SOURCE_DIR}/assets/tray.svg")
  list(APPEND tray_pictures "${icon_dir}/tray-${size}.png")
endforeach()
add_custom_command(OUTPUT "${tray_icon}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${icon_dir}"
  ${tray_steps}
  COMMAND "${IMAGEMAGICK_CONVERT}" ${tray_pictures} "${tray_icon}"
  DEPENDS "${PROJECT_SOURCE_DIR}/assets/tray.svg"
  COMMENT "Drawing the tray icon"
  VERBATIM)

# Manifest, version and icon: linked into every executable that stands for the program, since
# the system answers some questions (the Windows version it reports, the scaling it applies)
# by the manifest of the running executable.
set(TAVIMORA_ICON_FILE "${icon}")
set(TAVIMORA_TRAY_ICON_FILE "${tray_icon}")
set(TAVIMORA_MANIFEST_FILE "${CMAKE_CURRENT_LIST_DIR}/tavimora.manifest")
configure_file("${CMAKE_CURRENT_LIST_DIR}/tavimora.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/tavimora.rc" @ONLY)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/tavimora.rc" PROPERTIES
  OBJECT_DEPENDS "${icon};${tray_icon};${TAVIMORA_MANIFEST_FILE}")
add_library(tavimora_resources OBJECT "${CMAKE_CURRENT_BINARY_DIR}/tavimora.rc" "${icon}"
  "${tray_icon}")
target_include_directories(tavimora_resources PRIVATE "${CMAKE_CURRENT_LIST_DIR}")

include(windows/pictures.cmake)

add_executable(tavimora WIN32 main_windows.cpp)
target_link_libraries(tavimora PRIVATE tavimora_resources tavimora_pictures tavimora_win32 tavimora_core)
# Wine reads every section of the program into private memory, the debugging information too
# (some 11 MB of DWARF in a build with it), and Windows debuggers do not read DWARF: it goes
# to tavimora.debug beside the program, which gdb finds through the link left in it.
add_custom_command(TARGET tavimora POST_BUILD
  COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:tavimora>"
          "$<TARGET_FILE_DIR:tavimora>/tavimora.debug"
  COMMAND "${CMAKE_OBJCOPY}" --strip-debug
          "--add-gnu-debuglink=$<TARGET_FILE_DIR:tavimora>/tavimora.debug" "$<TARGET_FILE:tavimora>"
  VERBATIM)
