#include "ScaledLayout.h"
#include "ContentScale.h"

#include <algorithm>
#include <cmath>

namespace
{
int Times(int length, double scale)
{
    return int(std::lround(length * scale));
}
} // namespace

void ScaledLayout::Record(wxSizer* sizer)
{
    if (wxGridSizer* grid = dynamic_cast<wxGridSizer*>(sizer))
        m_gaps.push_back({grid, grid->GetVGap(), grid->GetHGap()});
    for (wxSizerItem* item : sizer->GetChildren())
    {
        m_borders.push_back({item, item->GetBorder()});
        if (item->IsSizer())
            Record(item->GetSizer());
        else if (item->IsWindow())
            m_controls.push_back(item->GetWindow());
    }
}

void ScaledLayout::Apply(wxSizer* top, double scale)
{
    if (!m_recorded)
    {
        // The designed layout is the one at scale 1: left exactly as it is.
        if (scale == 1)
            return;
        Record(top);
        m_recorded = true;
    }
    m_scale = scale;
    for (const Spacing& spacing : m_borders)
        spacing.item->SetBorder(Times(spacing.border, scale));
    for (const Gaps& gaps : m_gaps)
    {
        gaps.grid->SetVGap(Times(gaps.vertical, scale));
        gaps.grid->SetHGap(Times(gaps.horizontal, scale));
    }
    for (wxWindow* control : m_controls)
    {
        if (scale == 1)
        {
            control->SetMinSize(wxDefaultSize);
            continue;
        }
        const wxSize designed = DesignedSize(*control, scale);
        control->SetMinSize(wxSize(Times(designed.x, scale), Times(designed.y, scale)));
    }
}

wxSize ScaledToFit(const wxSize& size, double scale, const wxSize& bounds)
{
    if (scale == 1 || size.x <= 0 || size.y <= 0)
        return size;
    wxSize scaled(Times(size.x, scale), Times(size.y, scale));
    if (scaled.x > bounds.x || scaled.y > bounds.y)
    {
        const double fit = std::min(double(bounds.x) / size.x, double(bounds.y) / size.y);
        scaled = wxSize(std::max(1, int(size.x * fit)), std::max(1, int(size.y * fit)));
    }
    return scaled;
}
