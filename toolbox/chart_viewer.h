// Draws a VSNET CCD chart file with labelled stars, a magnitude legend and a
// scale bar; F9 prints it, F10 saves it as PCX, ESC ends.
#pragma once

void ChartViewer();
