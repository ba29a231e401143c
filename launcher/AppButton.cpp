#include "AppButton.h"
#include "ProgramRunner.h"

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
    // Not skipped: the main window's command handler never sees a demo click.
    m_owner->Show(false);
    RunProgram({m_command});
    m_owner->Show(true);
}
