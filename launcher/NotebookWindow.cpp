#include "NotebookWindow.h"
#include "MainWindow.h"

// STUB: the owner stores this window after the constructor returns, so closing waits for the event loop.
NotebookWindow::NotebookWindow(MainWindow* owner)
    : wxFrame(owner, wxID_ANY, wxEmptyString),
      m_owner(owner)
{
    CallAfter([this] {
        m_owner->Show(true);
        m_owner->m_notebookWindow = nullptr;
        Destroy();
    });
}

NotebookWindow::~NotebookWindow()
{
    m_owner->Show(true);
    m_owner->m_notebookWindow = nullptr;
}
