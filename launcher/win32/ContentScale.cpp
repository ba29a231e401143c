#include "ContentScale.h"

#include <cmath>

// The program is aware of each monitor's resolution (its manifest says so): the toolkit reports the
// window's monitor and enlarges fonts to it, and the layout follows.
double ContentScale(const wxWindow& window)
{
    const double scale = window.GetDPIScaleFactor();
    return scale > 0 ? scale : 1;
}

// The toolkit already sizes a control's text and margins for its monitor's resolution.
wxSize DesignedSize(wxWindow& control, double scale)
{
    const wxSize best = control.GetBestSize();
    return wxSize(int(std::lround(best.x / scale)), int(std::lround(best.y / scale)));
}
