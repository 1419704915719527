#pragma once

// Identifiers of the program's resources, shared by the resource script and the code.
// The shell shows the icon with the lowest identifier as the executable's own.
#define TAVIMORA_ICON 1
// The notification area's picture: the ball simplified for 16 px.
#define TAVIMORA_TRAY_ICON 2
