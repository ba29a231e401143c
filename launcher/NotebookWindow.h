#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "KeptSize.h"

class MainWindow;

// The system configuration window: one tab per report section, each filled by the system report
// the first time it is shown and kept while the window lives. The main window stays hidden
// while it is open.
class NotebookWindow : public wxFrame
{
public:
    explicit NotebookWindow(MainWindow* owner);
    ~NotebookWindow() override;

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    // Closed by the user: only its deferred deletion is left. (The toolkit's IsBeingDeleted() stays
    // false after a top-level window's Destroy() until that deletion.)
    bool IsClosed() const { return m_closed; }

private:
    enum
    {
        PageCount = 6
    };

    // Escape closes the window whichever control has the focus.
    void OnCharHook(wxKeyEvent& event);
    void CloseWindow();
    // Shows page's text, asking the report for it the first time; when another report runs, once
    // that has ended.
    void ShowPage(int page);

    wxBoxSizer* m_sizer;
    wxString m_pageText[PageCount];
    // One read-only view per tab: a GTK notebook page cannot be shared between tabs.
    wxTextCtrl* m_text[PageCount];
    wxButton* m_closeButton;
    MainWindow* m_owner;
    wxNotebook* m_notebook;
    KeptSize m_keptSize;
    bool m_closed = false;

    wxDECLARE_EVENT_TABLE();
};
