#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

class TextWindow;
class NotebookWindow;

// The undecorated window with the Mars picture, the nine command buttons on the left and one button per
// demonstration program on the right.
class MainWindow : public wxFrame
{
public:
    MainWindow(wxWindow* parent, const wxString& title);
    ~MainWindow() override;

    void OnPaint(wxPaintEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnCommand(wxCommandEvent& event);

    // Cleared by those windows when they close.
    TextWindow* m_textWindow;
    NotebookWindow* m_notebookWindow;
    int m_buttonCount;
    wxBoxSizer* m_topSizer;
    wxBoxSizer* m_rowSizer;
    wxFlexGridSizer* m_commandSizer;
    wxFlexGridSizer* m_demoSizer;
    wxButton* m_buttons[20];
    wxBitmap* m_background;

private:
    void LoadBackground();
    void AddDemoButtons();

    wxDECLARE_EVENT_TABLE();
};
