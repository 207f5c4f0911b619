// Printing the graphics screen, turned a quarter (the screen's left edge
// along the top of the paper): ESC/P bit-image graphics for 9- and 24-pin
// dot-matrix printers, PCL raster graphics for laser printers. Every pixel
// not of colour 0 prints as a dot. Esc stops a dump.
#pragma once

// Both first check the port (1 = LPT1, 2 = LPT2); a port that is not ready
// gets two beeps and a note on the page saying why, and nothing is sent. A
// job that cannot be written whole is reported the same way.
void DotMatrixDump(int port);
// The laser page is ended with a form feed, also when Esc stopped it, so
// that the sheet comes out.
void LaserDump(int port);
