#pragma once

#include <wx/toplevel.h>

// A window manager answers the toolkit's question for the frame it will draw before it has read what
// frame the window asks for, and the toolkit takes that guess off the window. Once the manager has said
// the real frame, the window gets the size it was given back; a few times at most, so that a manager
// that insists on another size is not fought forever.
class KeptSize
{
public:
    enum Measure
    {
        // The picture's window: its client area is the size, whatever frame a manager draws.
        ClientArea,
        // The secondary windows: the whole window, as the system counts a window's size.
        WholeWindow,
    };

    KeptSize(wxTopLevelWindow* window, Measure measure);
    ~KeptSize();
    KeptSize(const KeptSize&) = delete;
    KeptSize& operator=(const KeptSize&) = delete;

    // The size to keep from now on, with a fresh allowance of restores.
    void Keep(const wxSize& size);

private:
    wxTopLevelWindow* m_window;
    Measure m_measure;
    wxSize m_size = wxDefaultSize;
    int m_restores = 0;

    wxSize Current() const;
    void OnSize(wxSizeEvent& event);
};
