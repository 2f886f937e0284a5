// The time of a full redraw of the editor's screen (board and menu), measured inside the
// running program the same way on the desktop and in the web page, so that the two can be set
// side by side.
#pragma once

// Redraws the board and the menu count times on the running editor's screen and returns the
// milliseconds one redraw took on average. The screen looks the same afterwards.
double TimeFullRedraws(int count);
