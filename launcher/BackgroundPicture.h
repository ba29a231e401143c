#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <future>
#include <memory>
#include <string>

// The main window's background picture, kept where the screen draws it from, in one copy: on X11 in
// the display server, elsewhere in a toolkit bitmap.
class BackgroundPicture
{
public:
    // Starts loading the picture at path, shrunk to fit within bounds with its proportions kept; the
    // result is null when it does not decode. Where the platform allows, the picture decodes beside the
    // GUI thread while the window is built. Call from the GUI thread.
    static std::future<std::unique_ptr<BackgroundPicture>> StartLoading(const std::string& path,
                                                                        const wxSize& bounds);
    ~BackgroundPicture();

    wxSize GetSize() const;
    // Draws the picture over area, smoothly scaled where the area's size is not the picture's.
    void Draw(wxDC& dc, const wxRect& area) const;

    class Store;

private:
    explicit BackgroundPicture(std::unique_ptr<Store> store);
    std::unique_ptr<Store> m_store;
};
