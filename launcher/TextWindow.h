#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "KeptSize.h"

class MainWindow;

// The read-me window: the text file in a read-only fixed-pitch view with a Close button. The main
// window stays hidden while it is open.
class TextWindow : public wxFrame
{
public:
    TextWindow(MainWindow* owner, const wxString& path);
    ~TextWindow() override;

    void OnChar(wxKeyEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxBoxSizer* m_sizer;
    wxTextCtrl* m_text;
    wxButton* m_closeButton;
    MainWindow* m_owner;

private:
    KeptSize m_keptSize;

    void CloseWindow();

    wxDECLARE_EVENT_TABLE();
};
