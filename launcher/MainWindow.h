#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include "AuthorSettings.h"
#include "BackgroundPicture.h"
#include "KeptSize.h"
#include "ScaledLayout.h"

#include <future>
#include <memory>

class TextWindow;
class NotebookWindow;

// The undecorated window with the Mars picture, the nine command buttons on the left and one button per
// demonstration program on the right.
class MainWindow : public wxFrame
{
public:
    // The background picture starts loading before the window is built (a default argument is
    // evaluated before the base class is constructed), so that the two overlap.
    MainWindow(wxWindow* parent, const wxString& title,
               std::future<std::unique_ptr<BackgroundPicture>> background = StartLoadingBackground());
    ~MainWindow() override;

    // Shows or hides the window; showing it also gives it the keyboard focus.
    bool Show(bool show = true) override;
    // Called by the read-me and configuration windows once they have cleared their reference: the
    // window comes back when neither is left open.
    void SecondaryWindowClosed();

    void OnPaint(wxPaintEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnDPIChanged(wxDPIChangedEvent& event);

    // Cleared by those windows when they close.
    TextWindow* m_textWindow;
    NotebookWindow* m_notebookWindow;
    int m_buttonCount;
    wxBoxSizer* m_topSizer;
    wxBoxSizer* m_rowSizer;
    wxFlexGridSizer* m_commandSizer;
    wxFlexGridSizer* m_demoSizer;
    wxButton* m_buttons[20];
    BackgroundPicture* m_background;

private:
    // Escape, Exit and a close request (a window manager's close box, the end of the session) end the
    // program at once, from wherever they come: also from a report that waits and lets events in.
    [[noreturn]] void EndProgram();

    // What was asked last: the toolkit's own flag can say shown while the window is unmapped.
    bool m_shown;
    // The button that had the keyboard focus when the window was hidden gets it back.
    wxWeakRef<wxWindow> m_focusWhenHidden;
    // The size the window was given, against a window manager's guessed frame.
    KeptSize m_keptSize;
    // Labels, documents and addresses of launcher.ini, where it sets them.
    AuthorSettings m_authorSettings;
    // The layout and the picture at the screen's content scale; the picture's size on the screen.
    ScaledLayout m_layout;
    wxSize m_pictureShown;

    // mars.jpg from the current folder, shrunk to fit the screen; null when there is none that decodes.
    static std::future<std::unique_ptr<BackgroundPicture>> StartLoadingBackground();
    // Sizes the window for its picture and centres it on the screen area.
    void PlaceWindow(const wxRect& screen);
    void AddDemoButtons();
    // The file's document or address for a command button's slot, else the built-in one.
    wxString Document(int slot, const char* pattern, const wxString& base) const;
    wxString Address(int slot, const wxString& builtIn) const;

    wxDECLARE_EVENT_TABLE();
};
