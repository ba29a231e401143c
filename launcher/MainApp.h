#pragma once

#include <functional>
#include <vector>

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
    // While the report waits on something outside the program, the windows go on painting and
    // answering keys and clicks; a request made meanwhile gets no lines and false: make it
    // through AfterReport instead.
    bool SystemReport(int count, char** vector, wxArrayString& lines);
    bool IsReporting() const { return m_reporting; }
    // Runs action now when no report runs, otherwise from the event loop once the running one has
    // ended (checking again then).
    void AfterReport(std::function<void()> action);

private:
    void ReportEnded();

    bool m_reporting = false;
    std::vector<std::function<void()>> m_afterReport;
};

wxDECLARE_APP(MainApp);
