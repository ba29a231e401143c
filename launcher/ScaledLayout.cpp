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
    if (scale == 1)
    {
        for (wxWindow* control : m_controls)
            control->SetMinSize(wxDefaultSize);
        return;
    }
    const std::vector<wxSize> designed = DesignedSizes(m_controls, scale);
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        m_controls[i]->SetMinSize(wxSize(Times(designed[i].x, scale), Times(designed[i].y, scale)));
    // At a fractional scale each height rounds on its own; a column's gaps take up what that adds, so the
    // column keeps its scaled height and stays centred where it should be.
    for (const Gaps& gaps : m_gaps)
    {
        const wxSizerItemList& items = gaps.grid->GetChildren();
        if (gaps.grid->GetCols() != 1 || items.size() < 2)
            continue;
        double height = double(gaps.vertical) * (items.size() - 1);
        int rounded = 0;
        bool controls = true;
        for (wxSizerItem* item : items)
        {
            const auto found = std::find(m_controls.begin(), m_controls.end(), item->GetWindow());
            controls = controls && found != m_controls.end();
            if (!controls)
                break;
            height += designed[std::size_t(found - m_controls.begin())].y;
            rounded += (*found)->GetMinSize().y;
        }
        if (controls)
            gaps.grid->SetVGap(std::max(0, int(std::lround((height * scale - rounded) / (items.size() - 1)))));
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
