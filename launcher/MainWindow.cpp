#include "MainWindow.h"
#include "AppButton.h"
#include "AuthorFile.h"
#include "BackgroundPicture.h"
#include "CommandIds.h"
#include "ContentScale.h"
#include "DemoFinder.h"
#include "DesktopOpener.h"
#include "InputFocus.h"
#include "ExperienceReport.h"
#include "MainApp.h"
#include "NotebookWindow.h"

#include <wx/weakref.h>
#include "PictureSize.h"
#include "SiteAddress.h"
#include "TextWindow.h"
#include "ToolkitSetup.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace
{
const int maxButtons = 20;

const char* const commandLabels[] = {
    "Overview",
    "Starglass Mars Users Manual",
    "Lumenweft Brochure",
    "Lumenweft Technology Description",
    "Check Your System Configuration",
    "Report Your Experience",
    "Go To Quillmark Web Site",
    "Buy full-featured Starglass Mars",
    "Exit",
};

// A label is for the eye only: bytes that are not UTF-8 show as replacement characters.
wxString ReadableText(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty() || bytes.empty())
        return text;
    for (unsigned char byte : bytes)
        text += byte < 0x80 ? wxUniChar(byte) : wxUniChar(0xFFFD);
    return text;
}

// The text between the first underscore and the first full stop after it, first letter a-z in upper case.
std::string BaseName(const std::string& path)
{
    const std::size_t underscore = path.find('_');
    std::string base = underscore == std::string::npos ? std::string() : path.substr(underscore + 1);
    base = base.substr(0, base.find('.'));
    if (!base.empty() && base[0] >= 'a' && base[0] <= 'z')
        base[0] = static_cast<char>(base[0] - 'a' + 'A');
    return base;
}

// Documents name their folders with "/"; the system's own separator replaces it.
wxString NativePath(wxString path)
{
    path.Replace("/", wxString(wxFILE_SEP_PATH));
    return path;
}

wxString DocumentPath(const char* pattern, const wxString& base)
{
    return NativePath(wxString::Format(pattern, base));
}
} // namespace

wxBEGIN_EVENT_TABLE(MainWindow, wxFrame)
    EVT_PAINT(MainWindow::OnPaint)
    EVT_CHAR(MainWindow::OnChar)
    EVT_CLOSE(MainWindow::OnClose)
    EVT_DPI_CHANGED(MainWindow::OnDPIChanged)
    EVT_BUTTON(ID_OVERVIEW, MainWindow::OnCommand)
    EVT_BUTTON(ID_USERS_MANUAL, MainWindow::OnCommand)
    EVT_BUTTON(ID_BROCHURE, MainWindow::OnCommand)
    EVT_BUTTON(ID_TECH_DESCRIPTION, MainWindow::OnCommand)
    EVT_BUTTON(ID_SYSTEM_CONFIG, MainWindow::OnCommand)
    EVT_BUTTON(ID_REPORT, MainWindow::OnCommand)
    EVT_BUTTON(ID_WEB_SITE, MainWindow::OnCommand)
    EVT_BUTTON(ID_BUY, MainWindow::OnCommand)
    EVT_BUTTON(ID_EXIT, MainWindow::OnCommand)
    EVT_BUTTON(ID_EXIT + 1, MainWindow::OnCommand)
    // Key events go to the focused child; the hook sees Escape wherever the focus is.
    EVT_CHAR_HOOK(MainWindow::OnCharHook)
wxEND_EVENT_TABLE()

MainWindow::MainWindow(wxWindow* parent, const wxString& title,
                       std::future<std::unique_ptr<BackgroundPicture>> background)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFRAME_NO_TASKBAR),
      m_textWindow(nullptr),
      m_notebookWindow(nullptr),
      m_buttonCount(0),
      m_buttons(),
      m_background(nullptr),
      m_shown(false),
      m_keptSize(this, KeptSize::ClientArea),
      m_authorSettings(LoadAuthorSettings())
{
    // The picture has decoded while the frame was made. Its colour is set before the buttons exist, so
    // that the toolkit does not restyle each of them for the change.
    m_background = background.get().release();
    if (m_background)
        SetBackgroundColour(wxColour(0, 0, 0));
    m_topSizer = new wxBoxSizer(wxVERTICAL);
    m_rowSizer = new wxBoxSizer(wxHORIZONTAL);
    // One column, as many rows as buttons: wx 3.2 treats a row count as a hard limit, so none is given.
    m_commandSizer = new wxFlexGridSizer(0, 1, 15, 10);
    m_demoSizer = new wxFlexGridSizer(0, 1, 5, 10);
    // Centred in both directions; wx 3.2 rejects the centring flag along a box sizer's own direction,
    // where it has no effect anyway, so only the cross direction is named.
    m_rowSizer->Add(m_commandSizer, 1, wxALL | wxALIGN_CENTRE_VERTICAL, 40);
    m_rowSizer->Add(m_demoSizer, 1, wxALL | wxALIGN_CENTRE_VERTICAL, 40);
    m_topSizer->Add(m_rowSizer, 1, wxALL | wxALIGN_CENTRE_HORIZONTAL, 20);

    for (const char* builtIn : commandLabels)
    {
        const std::string* authored = m_authorSettings.Find(AuthorSettings::Labels, m_buttonCount);
        // An author's "&" is a character, as in the built-in labels, not a keyboard mnemonic.
        const wxString label = authored ? wxControl::EscapeMnemonics(wxString::FromUTF8(*authored)) : wxString(builtIn);
        wxButton* button = new wxButton(this, ID_OVERVIEW + m_buttonCount, label, wxDefaultPosition,
                                        wxSize(-1, -1), 0);
        m_buttons[m_buttonCount] = button;
        // A button the author hides with an empty label keeps its place, so the others keep theirs.
        m_commandSizer->Add(button, 0, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 0);
        if (authored && authored->empty())
            button->Hide();
        ++m_buttonCount;
    }
    AddDemoButtons();
    m_layout.Apply(m_topSizer, ContentScale(*this));

    SetAutoLayout(true);
    SetSizer(m_topSizer);
    PlaceWindow(wxRect(wxGetDisplaySize()));
    Layout();
    Show(true);
}

MainWindow::~MainWindow()
{
    // The open secondary windows are children of this one; their destructors clear the references.
    delete m_textWindow;
    delete m_notebookWindow;
    delete m_background;
}

bool MainWindow::Show(bool show)
{
    // A map notice still on its way when the window was hidden marks it shown again in the toolkit,
    // which would then ignore every later request to show it.
    const bool wasShown = m_shown;
    if (!show && wasShown)
    {
        wxWindow* focus = FindFocus();
        m_focusWhenHidden = focus && focus->GetParent() == this ? focus : nullptr;
        PrepareToTakeFocusBack(this);
    }
    if (show && !wasShown && IsShown())
        wxWindowBase::Show(false);
    m_shown = show;
    const bool changed = wxFrame::Show(show);
    if (show && !wasShown)
    {
        TakeInputFocus(this);
        if (m_focusWhenHidden)
            m_focusWhenHidden->SetFocus();
    }
    return changed;
}

void MainWindow::SecondaryWindowClosed()
{
    if (!m_textWindow && !m_notebookWindow && !IsBeingDeleted())
        Show(true);
}

std::future<std::unique_ptr<BackgroundPicture>> MainWindow::StartLoadingBackground()
{
    // A picture too large to decode in reasonable time and memory counts as one that does not decode.
    PictureSize stated;
    if (!wxFileExists("mars.jpg") || !ReadPictureSize("mars.jpg", stated) || !IsDecodableSize(stated))
    {
        std::promise<std::unique_ptr<BackgroundPicture>> none;
        none.set_value(nullptr);
        return none.get_future();
    }
    // Larger than the screen: shrunk to fit it, proportions kept. A picture that does not decode counts
    // as no picture, without a message.
    return BackgroundPicture::StartLoading("mars.jpg", wxGetDisplaySize());
}

void MainWindow::PlaceWindow(const wxRect& screen)
{
    // No window manager is asked for full-screen mode: the window itself takes the picture's size, or
    // covers the screen without one, and is never smaller than its buttons need.
    const wxSize display = screen.GetSize();
    if (m_background)
        m_pictureShown = ScaledToFit(m_background->GetSize(), m_layout.Scale(), display);
    wxSize size = m_background ? m_pictureShown : display;
    size.IncTo(m_topSizer->GetMinSize());
    // Centred on the screen; a window larger than the screen keeps its top-left corner, where the first
    // buttons are, on it.
    const wxPoint position(screen.x + std::max(0, (display.x - size.x) / 2),
                           screen.y + std::max(0, (display.y - size.y) / 2));
    m_keptSize.Keep(size);
    KeepAsPlaced(this, size);
    SetSize(wxRect(position, size));
}

void MainWindow::OnDPIChanged(wxDPIChangedEvent& event)
{
    event.Skip();
    // Moved to a monitor of another resolution: the system gives the window its own idea of a size after
    // this event, so the new layout, centred on that monitor, comes after it.
    CallAfter([this] {
        m_layout.Apply(m_topSizer, ContentScale(*this));
        PlaceWindow(wxDisplay(this).GetGeometry());
        Layout();
        Refresh();
    });
}

void MainWindow::AddDemoButtons()
{
    const std::size_t room = maxButtons - m_buttonCount;
    const std::vector<std::string>& named = m_authorSettings.DemoOrder();
    // The demos the file names may come anywhere in the folder's listing; without any, the first ones do.
    const std::vector<std::string> found = FindDemoPrograms(named.empty() ? room : SIZE_MAX);
    // Those the file names first, in its order, then the others in the folder's.
    std::vector<std::string> ordered;
    for (const std::string& file : named)
        for (const std::string& path : found)
            if (DemoFileName(path) == file)
                ordered.push_back(path);
    for (const std::string& path : found)
        if (std::find(named.begin(), named.end(), DemoFileName(path)) == named.end())
            ordered.push_back(path);
    for (const std::string& path : ordered)
    {
        if (m_buttonCount == maxButtons)
            break;
        const std::string* authored = m_authorSettings.FindDemo(DemoFileName(path));
        // An empty label hides the demo: it gets no button, so the column closes up and Tab never meets it.
        if (authored && authored->empty())
            continue;
        const wxString label = authored ? wxString::FromUTF8(*authored)
                                        : wxString(' ', 8) + ReadableText(BaseName(path)) + " Demo        ";
        // A file name's or an author's "&" is a character, not a keyboard mnemonic.
        AppButton* button = new AppButton(this, wxControl::EscapeMnemonics(label), path);
        m_buttons[m_buttonCount] = button;
        m_demoSizer->Add(button, 0, wxEXPAND, 0);
        ++m_buttonCount;
    }
}

wxString MainWindow::Document(int slot, const char* pattern, const wxString& base) const
{
    const std::string* authored = m_authorSettings.Find(AuthorSettings::Documents, slot);
    return authored ? NativePath(wxString::FromUTF8(*authored)) : DocumentPath(pattern, base);
}

wxString MainWindow::Address(int slot, const wxString& builtIn) const
{
    const std::string* authored = m_authorSettings.Find(AuthorSettings::Addresses, slot);
    return authored ? wxString::FromUTF8(*authored) : builtIn;
}

void MainWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!m_background)
        return;
    const wxSize window = GetSize();
    const wxSize picture = m_pictureShown;
    m_background->Draw(dc, wxRect(wxPoint((window.x - picture.x) / 2, (window.y - picture.y) / 2), picture));
}

void MainWindow::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        EndProgram();
}

void MainWindow::OnClose(wxCloseEvent&)
{
    // The toolkit's own handling would wait for a running report to reach its deadlines, and for the
    // pages it leads to, before the loop it runs in could end.
    EndProgram();
}

void MainWindow::EndProgram()
{
    Destroy();
    // The libraries' exit handlers run next, from wherever the request came (also from a report that waits
    // and lets events in): the GL driver joins its worker threads, the accessibility bridge removes its
    // socket. One that waits for a thread busy on a slow disk, or for a lock held further down this stack,
    // would keep the program running: it ends half a second later whatever they still wait for.
    try
    {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            EndProcessNow(0);
        }).detach();
    }
    catch (const std::system_error&)
    {
        // Ended by the handlers alone.
    }
    std::exit(0);
}

void MainWindow::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        OnChar(event);
    else if (!MoveFocusOnTab(this, event))
        event.Skip();
}

void MainWindow::OnCommand(wxCommandEvent& event)
{
    const wxString base = "..";
    const int id = event.GetId();
    // A report that waits lets events in: a second one asked for meanwhile (from a window shown again
    // when the configuration window closed, or from a screen reader) waits for the first to end.
    if ((id == ID_SYSTEM_CONFIG || id == ID_REPORT) && wxGetApp().IsReporting())
    {
        wxWeakRef<MainWindow> self(this);
        wxGetApp().AfterReport([self, id] {
            if (!self || self->IsBeingDeleted())
                return;
            wxCommandEvent again(wxEVT_BUTTON, id);
            self->ProcessWindowEvent(again);
        });
        return;
    }
    if (id > ID_OVERVIEW && id <= ID_EXIT && id != ID_SYSTEM_CONFIG)
        Show(false);
    switch (id)
    {
    case ID_OVERVIEW:
        if (!m_textWindow)
            m_textWindow = new TextWindow(this, Document(0, "%s/doc/sgMarsReadMe.txt", base));
        break;
    case ID_USERS_MANUAL:
        OpenWithDesktop(Document(1, "%s/doc/sgMarsUsersManual.pdf", base));
        break;
    case ID_BROCHURE:
        OpenWithDesktop(Document(2, "%s/doc/lmwToolkit.pdf", base));
        break;
    case ID_TECH_DESCRIPTION:
        OpenWithDesktop(Document(3, "%s/doc/lmwTechnologyDescription.pdf", base));
        break;
    case ID_SYSTEM_CONFIG:
        if (!m_notebookWindow)
        {
            // The window may be closed, and another opened, while its first reports wait.
            NotebookWindow* window = new NotebookWindow(this);
            if (!m_notebookWindow && !window->IsClosed())
                m_notebookWindow = window;
        }
        break;
    case ID_REPORT:
        OpenExperienceReport(Address(id - ID_OVERVIEW, wxString::FromUTF8(SiteAddress)));
        break;
    case ID_WEB_SITE:
        OpenWithDesktop(Address(id - ID_OVERVIEW, SiteAddress));
        break;
    case ID_BUY:
        OpenWithDesktop(Address(id - ID_OVERVIEW, wxString(SiteAddress) + "/MarsCD.html"));
        break;
    case ID_EXIT:
        EndProgram();
    default:
        break;
    }
    if (id > ID_OVERVIEW && id < ID_EXIT && id != ID_SYSTEM_CONFIG)
        Show(true);
}
