// The floor for any wxWidgets launcher: an application object that shows one empty frame.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new wxFrame(nullptr, wxID_ANY, "minimal"))->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
