#pragma once

#include <wx/frame.h>

class MainWindow;

// STUB until the system configuration window lands: it opens nothing and closes itself at once.
class NotebookWindow : public wxFrame
{
public:
    explicit NotebookWindow(MainWindow* owner);
    ~NotebookWindow() override;

    MainWindow* m_owner;
};
