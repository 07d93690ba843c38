// The program's icon: a white wireframe cube on black. The window's icon, the scalable icon
// and the bitmap icon are all drawn from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The picture at size by size pixels, 0xAARRGGBB row by row from the top: the layout of
// one _NET_WM_ICON image.
std::vector<uint32_t> DrawWindowIcon(int size);

// The same picture as an SVG document.
std::string WindowIconSvg();
