#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>

// The application object: opens the main window and hands report requests to the system report.
class MainApp : public wxApp
{
public:
    bool OnInit() override;
    // The columns' order is the window's design, not the reading direction of the user's language (this
    // also spares the toolkit a search of its language table when the first control is made).
    wxLayoutDirection GetLayoutDirection() const override;

    // Appends the lines that the option strings of vector ask for (for example "-P") to lines.
    void SystemReport(int count, char** vector, wxArrayString& lines);
};

wxDECLARE_APP(MainApp);
