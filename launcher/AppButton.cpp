#include "AppButton.h"
#include "DemoDisplay.h"
#include "ProgramRunner.h"

#include <wx/msgdlg.h>

namespace
{
const char noDisplayTitle[] = "Starglass Mars";
const char noDisplayMessage[] = "This demonstration needs an X display, which this desktop session does not "
                                "offer.\n\nLog in to a session with X11 or XWayland to run it.";
} // namespace

wxBEGIN_EVENT_TABLE(AppButton, wxButton)
    EVT_BUTTON(wxID_ANY, AppButton::OnClick)
wxEND_EVENT_TABLE()

AppButton::AppButton(wxWindow* owner, const wxString& label, const std::string& command)
    : wxButton(owner, wxID_ANY, label, wxDefaultPosition, wxSize(-1, -1), 0),
      m_command(command),
      m_owner(owner)
{
}

void AppButton::OnClick(wxCommandEvent&)
{
    // Not skipped: the main window's command handler never sees a demo click. A click that arrives while
    // the display is asked about below does nothing.
    static bool asking = false;
    if (asking)
        return;
    // A demo that could only fail at once is not started: the launcher says why and stays. The message
    // waits for the user from the event loop, not inside this click (which a screen reader's press holds).
    asking = true;
    const bool haveDisplay = DemosHaveDisplay();
    asking = false;
    if (!haveDisplay)
    {
        wxWindow* owner = m_owner;
        owner->CallAfter([owner] {
            wxMessageDialog(owner, noDisplayMessage, noDisplayTitle, wxOK | wxICON_INFORMATION).ShowModal();
        });
        return;
    }
    m_owner->Show(false);
    RunProgram({m_command});
    m_owner->Show(true);
}
