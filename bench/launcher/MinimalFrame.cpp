// The floor for any wxWidgets launcher: an application object that shows one empty frame; with
// --buttons, the same frame holding nine labelled buttons in a column, the floor for a window of buttons.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstring>

class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "minimal");
        if (argc > 1 && std::strcmp(argv[1].c_str(), "--buttons") == 0)
        {
            wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
            for (int i = 1; i <= 9; ++i)
                column->Add(new wxButton(frame, wxID_ANY, wxString::Format("Benchmark button number %d", i)), 0,
                            wxEXPAND | wxALL, 5);
            frame->SetSizer(column);
        }
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
