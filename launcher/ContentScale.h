#pragma once

#include <wx/window.h>

#include <vector>

// How much larger than on a 96 dots-per-inch screen the system draws text for this window, in the
// toolkit's own pixels: 1.5 at 144 dots per inch. Where the toolkit already scales its pixels (GTK's
// window scale), that part is not counted again.
double ContentScale(const wxWindow& window);

// The sizes the buttons would have on a 96 dots-per-inch screen, with the content scale now in force.
std::vector<wxSize> DesignedSizes(const std::vector<wxWindow*>& buttons, double scale);
