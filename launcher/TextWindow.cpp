#include "TextWindow.h"
#include "CommandIds.h"
#include "DefaultFrameSize.h"
#include "InputFocus.h"
#include "MainWindow.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

namespace
{
const wxColour paper(235, 235, 225);

// The file's text as the text control's own loading would decode it (UTF-8, else Latin-1), with each NUL
// byte shown as a replacement character: the toolkit's text view refuses the whole text otherwise.
bool ReadText(const wxString& path, wxString& text)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvAuto()))
        return false;
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
        if (*it == wxUniChar(0))
            *it = wxUniChar(0xFFFD);
    return true;
}
} // namespace

wxBEGIN_EVENT_TABLE(TextWindow, wxFrame)
    EVT_CHAR(TextWindow::OnChar)
    EVT_BUTTON(ID_CLOSE, TextWindow::OnCloseButton)
    // The text view or the button holds the focus; the hook sees Escape anyway.
    EVT_CHAR_HOOK(TextWindow::OnCharHook)
wxEND_EVENT_TABLE()

TextWindow::TextWindow(MainWindow* owner, const wxString& path)
    : wxFrame(owner, wxID_ANY, wxEmptyString, wxDefaultPosition, DefaultFrameSize(),
              wxCAPTION | wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR),
      m_owner(owner),
      m_keptSize(this, KeptSize::WholeWindow)
{
    m_keptSize.Keep(GetSize());
    m_owner->Show(false);
    SetBackgroundColour(paper);
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH | wxHSCROLL);
    m_text->SetBackgroundColour(paper);
    m_text->SetFont(wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           wxEmptyString, wxFONTENCODING_DEFAULT));
    SetTitle("Demo Overview");
    wxString text;
    if (wxFileExists(path))
    {
        // A file that cannot be read leaves the view empty.
        if (ReadText(path, text))
        {
            m_text->ChangeValue(text);
            m_text->SetInsertionPoint(0);
        }
    }
    else
        m_text->WriteText(wxString::Format("Can't load file %s", path));
    m_closeButton = new wxButton(this, ID_CLOSE, CloseLabel, wxDefaultPosition, wxSize(-1, -1), 0);
    m_sizer = new wxBoxSizer(wxVERTICAL);
    // wx 3.2 rejects centring flags that wxEXPAND or the sizer's direction make meaningless.
    m_sizer->Add(m_text, 1, wxEXPAND | wxALL, 0);
    m_sizer->Add(m_closeButton, 0, wxALL | wxALIGN_CENTRE_HORIZONTAL, 5);
    SetAutoLayout(true);
    SetSizer(m_sizer);
    Layout();
    Show(true);
    // Under a window manager that prevents focus stealing a new window is not focused unasked.
    TakeInputFocus(this);
}

TextWindow::~TextWindow()
{
    // Also reached when the system closes the window or the owner deletes it. Deletion is
    // deferred: after a close the owner may already show a newer window, which must stay
    // its window and keep the owner hidden.
    if (m_owner->m_textWindow != this)
        return;
    m_owner->m_textWindow = nullptr;
    m_owner->SecondaryWindowClosed();
}

void TextWindow::CloseWindow()
{
    // A second close request can arrive before the deferred deletion.
    if (IsBeingDeleted())
        return;
    if (m_owner->m_textWindow == this)
        m_owner->m_textWindow = nullptr;
    m_owner->SecondaryWindowClosed();
    Destroy();
}

void TextWindow::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        CloseWindow();
}

void TextWindow::OnCloseButton(wxCommandEvent& event)
{
    if (event.GetId() == ID_CLOSE)
        CloseWindow();
}

void TextWindow::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        CloseWindow();
    else
        event.Skip();
}
