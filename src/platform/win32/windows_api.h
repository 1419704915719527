#pragma once

// <windows.h> for the files that also meet the program's window interface: the system header
// defines CreateWindow as a macro, which would rename WindowSystem::CreateWindow wherever
// both are seen. Include this instead of <windows.h> in those files.
#include <windows.h>

#undef CreateWindow
