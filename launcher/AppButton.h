#pragma once

#include <wx/button.h>

#include <string>

// The button that stands for one demonstration program: a click hides the owner, runs the program,
// waits for it to end and shows the owner again.
class AppButton : public wxButton
{
public:
    // command is the program's path as the file system spells it ("./" and the file name).
    AppButton(wxWindow* owner, const wxString& label, const std::string& command);

    void OnClick(wxCommandEvent& event);

    // Bytes, not wxString: a file name that is not valid UTF-8 must still name the same file.
    std::string m_command;
    wxWindow* m_owner;

private:
    wxDECLARE_EVENT_TABLE();
};
