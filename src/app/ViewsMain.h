#pragma once

// The views process: Pelorn's windows, for the Pelorn that started it with the channel as
// descriptor 3 (ViewsProcess). Ends a while after its last window closed, or when the
// channel does.
int runViews(int argc, char *argv[]);

// The argument that makes the program the views process.
inline constexpr char viewsProcessArgument[] = "--views-process";
