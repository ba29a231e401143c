#pragma once

#include <wx/sizer.h>

#include <vector>

// A sizer tree laid out as designed for a 96 dots-per-inch screen, enlarged by the content scale: its
// borders and gaps and the least size of each control grow by the scale, so every control lands at the
// scale times its designed place and size. At scale 1 nothing is touched.
class ScaledLayout
{
public:
    // Call once all the controls are in the tree; again when the scale changes.
    void Apply(wxSizer* top, double scale);
    double Scale() const
    {
        return m_scale;
    }

private:
    struct Spacing
    {
        wxSizerItem* item;
        int border;
    };
    struct Gaps
    {
        wxGridSizer* grid;
        int vertical;
        int horizontal;
    };

    void Record(wxSizer* sizer);

    double m_scale = 1;
    bool m_recorded = false;
    std::vector<Spacing> m_borders;
    std::vector<Gaps> m_gaps;
    std::vector<wxWindow*> m_controls;
};

// The size of a picture drawn at the given scale, shrunk with its proportions kept to fit within bounds.
wxSize ScaledToFit(const wxSize& size, double scale, const wxSize& bounds);
