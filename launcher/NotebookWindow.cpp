#include "NotebookWindow.h"

#include "CommandIds.h"
#include "DefaultFrameSize.h"
#include "InputFocus.h"
#include "MainApp.h"
#include "MainWindow.h"

#include <wx/font.h>
#include <wx/weakref.h>

namespace
{
struct Tab
{
    const char* title;
    char letter;
};

const Tab tabs[] = {
    {"Operating System", 'O'},
    {"Processor", 'P'},
    {"Graphics", 'G'},
    {"Memory", 'M'},
    {"Hard Drives", 'H'},
    {"Socket", 'S'},
};

const wxColour background(235, 235, 225);
}

wxBEGIN_EVENT_TABLE(NotebookWindow, wxFrame)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, NotebookWindow::OnPageChanged)
    EVT_CHAR(NotebookWindow::OnChar)
    EVT_BUTTON(ID_CLOSE, NotebookWindow::OnCloseButton)
    EVT_CHAR_HOOK(NotebookWindow::OnCharHook)
wxEND_EVENT_TABLE()

NotebookWindow::NotebookWindow(MainWindow* owner)
    : wxFrame(owner, wxID_ANY, "System Overview", wxDefaultPosition, DefaultFrameSize(),
              wxCAPTION | wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR, "frame"),
      m_sizer(nullptr),
      m_text(),
      m_closeButton(nullptr),
      m_owner(owner),
      m_notebook(nullptr),
      m_keptSize(this, KeptSize::WholeWindow)
{
    m_keptSize.Keep(GetSize());
    m_owner->Show(false);
    SetBackgroundColour(background);

    m_notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    const wxFont font(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                      wxFONTENCODING_DEFAULT);
    for (int i = 0; i < PageCount; ++i)
    {
        m_text[i] = new wxTextCtrl(m_notebook, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, -1),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH, wxDefaultValidator, "text");
        m_text[i]->SetBackgroundColour(background);
        m_text[i]->SetFont(font);
    }
    // Every text control exists before the first page is added, in case adding it selects it.
    for (int i = 0; i < PageCount; ++i)
        m_notebook->AddPage(m_text[i], tabs[i].title, false, -1);

    m_closeButton = new wxButton(this, ID_CLOSE, CloseLabel, wxDefaultPosition, wxSize(-1, -1), 0,
                                 wxDefaultValidator, "button");

    m_sizer = new wxBoxSizer(wxVERTICAL);
    // Centring means nothing for an expanded item, and the toolkit rejects the combination.
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 0);
    m_sizer->Add(m_closeButton, 0, wxALL | wxALIGN_CENTRE, 5);

    SetAutoLayout(true);
    SetSizer(m_sizer);
    Layout();
    Show(true);
    // Under a window manager that prevents focus stealing a new window is not focused unasked.
    TakeInputFocus(this);

    // Fills the Processor text and then the Operating System text, which stays shown.
    m_notebook->SetSelection(1);
    m_notebook->SetSelection(0);
}

NotebookWindow::~NotebookWindow()
{
    // Also reached when the system closes the window or the owner deletes it. Deletion is
    // deferred: after a close the owner may already show a newer window, which must stay
    // its window and keep the owner hidden.
    if (m_owner->m_notebookWindow != this)
        return;
    m_owner->m_notebookWindow = nullptr;
    m_owner->SecondaryWindowClosed();
}

void NotebookWindow::OnPageChanged(wxBookCtrlEvent& event)
{
    ShowPage(event.GetSelection());
}

void NotebookWindow::ShowPage(int page)
{
    // Closed while a report was waiting: the window only waits for its deferred deletion.
    if (page < 0 || page >= PageCount || m_closed)
        return;
    wxTextCtrl* text = m_text[page];
    if (m_pageText[page].empty())
    {
        wxArrayString lines;
        wxString option = wxString::Format("-%c", tabs[page].letter);
        wxCharBuffer optionBytes = option.utf8_str();
        char* vector[] = {optionBytes.data()};
        if (!wxGetApp().SystemReport(1, vector, lines))
        {
            // Filled once the other report has ended, if this page is still the one shown then.
            wxWeakRef<NotebookWindow> self(this);
            wxGetApp().AfterReport([self, page] {
                if (self && self->m_notebook->GetSelection() == page)
                    self->ShowPage(page);
            });
            return;
        }
        if (m_closed)
            return;
        for (const wxString& line : lines)
            m_pageText[page] += line;
    }
    text->Clear();
    text->WriteText(m_pageText[page]);
    text->SetInsertionPoint(0);
    Refresh(true, nullptr);
}

void NotebookWindow::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        CloseWindow();
}

void NotebookWindow::OnCloseButton(wxCommandEvent& event)
{
    if (event.GetId() == ID_CLOSE)
        CloseWindow();
}

void NotebookWindow::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        CloseWindow();
    else
        event.Skip();
}

void NotebookWindow::CloseWindow()
{
    // A second close request can arrive before the deferred deletion.
    if (m_closed || IsBeingDeleted())
        return;
    m_closed = true;
    if (m_owner->m_notebookWindow == this)
        m_owner->m_notebookWindow = nullptr;
    m_owner->SecondaryWindowClosed();
    // A report that waits may be this window's own, still on the stack: the window goes from the
    // screen now and is deleted once the report has ended.
    if (wxGetApp().IsReporting())
    {
        Hide();
        wxWeakRef<NotebookWindow> self(this);
        wxGetApp().AfterReport([self] {
            if (self)
                self->Destroy();
        });
        return;
    }
    Destroy();
}
