# The Windows tests (included from tests/CMakeLists.txt). scripts/test-windows runs every
# program here whose name holds "test" under Wine, on an X server it starts for them.

# The Win32 services as a user's machine sees them. The program carries the program's
# resources, since the system answers by the manifest (the Windows version, for one).
tavimora_test_program(tavimora_win32_tests win32 tavimora_resources tavimora_pictures tavimora_win32 tavimora_sim
                      tavimora_core ws2_32 version)

# Helpers the service tests start as processes of their own (a second start of the program,
# for one): each tests/win32/helpers/NAME.cpp becomes helpers/NAME.exe beside the test
# programs, with the program's resources, and is built with them. A test finds its helper
# through its own path (GetModuleFileNameW), in the folder "helpers" next to it. The folder
# keeps them out of the runner's "*test*.exe".
file(GLOB helper_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/win32/helpers/*.cpp")
foreach(helper_source IN LISTS helper_sources)
  get_filename_component(helper "${helper_source}" NAME_WE)
  set(target tavimora_win32_helper_${helper})
  add_executable(${target} "${helper_source}")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "${helper}"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/helpers")
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE tavimora_resources tavimora_win32 tavimora_core)
  if(TARGET tavimora_win32_tests)
    add_dependencies(tavimora_win32_tests ${target})
  endif()
endforeach()

# The installer's tests under Wine (tests/wine-installer/run) and their helper.
add_subdirectory(wine-installer)

if(TARGET tavimora_win32_tests)
  # The render tests draw the states the render tool draws, compare them with the Linux
  # renders in docs/renders and keep their own in build-windows/renders.
  target_include_directories(tavimora_win32_tests PRIVATE "${PROJECT_SOURCE_DIR}/tools")
  target_compile_definitions(tavimora_win32_tests PRIVATE
    TAVIMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAVIMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
endif()
