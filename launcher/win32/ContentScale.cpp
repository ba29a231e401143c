#include "ContentScale.h"

#include <wx/button.h>
#include <wx/frame.h>

#include <windows.h>

#include <cmath>

// The program is aware of each monitor's resolution (its manifest says so): the toolkit reports the
// window's monitor and enlarges fonts to it, and the layout follows.
double ContentScale(const wxWindow& window)
{
    const double scale = window.GetDPIScaleFactor();
    return scale > 0 ? scale : 1;
}

// The toolkit sizes a button's text, margins and least size for its monitor, though not quite in
// proportion (fonts are hinted to whole pixels): each button is measured by a twin in a hidden window that
// the system keeps at 96 dots per inch, as windows unaware of resolution are.
std::vector<wxSize> DesignedSizes(const std::vector<wxWindow*>& buttons, double scale)
{
    using SetContext = HANDLE(WINAPI*)(HANDLE);
    const auto setContext = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    std::vector<wxSize> sizes;
    if (!setContext)
    {
        for (wxWindow* button : buttons)
        {
            const wxSize best = button->GetBestSize();
            sizes.emplace_back(int(std::lround(best.x / scale)), int(std::lround(best.y / scale)));
        }
        return sizes;
    }
    // DPI_AWARENESS_CONTEXT_UNAWARE
    const HANDLE previous = setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1)));
    wxFrame* measure = new wxFrame(nullptr, wxID_ANY, wxEmptyString);
    for (wxWindow* button : buttons)
    {
        wxButton* twin = new wxButton(measure, wxID_ANY, button->GetLabel(), wxDefaultPosition, wxDefaultSize,
                                      button->GetWindowStyleFlag() & (wxBU_ALIGN_MASK | wxBU_EXACTFIT));
        sizes.push_back(twin->GetBestSize());
    }
    delete measure;
    setContext(previous);
    return sizes;
}
