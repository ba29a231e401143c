#include "KeptSize.h"

KeptSize::KeptSize(wxTopLevelWindow* window, Measure measure) : m_window(window), m_measure(measure)
{
    m_window->Bind(wxEVT_SIZE, &KeptSize::OnSize, this);
}

KeptSize::~KeptSize()
{
    // The window outlives this member by its own destructors, which may still size it.
    m_window->Unbind(wxEVT_SIZE, &KeptSize::OnSize, this);
}

void KeptSize::Keep(const wxSize& size)
{
    m_size = size;
    m_restores = 0;
}

wxSize KeptSize::Current() const
{
    return m_measure == ClientArea ? m_window->GetClientSize() : m_window->GetSize();
}

void KeptSize::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const int maxRestores = 3;
    if (m_size == wxDefaultSize || Current() == m_size || m_restores >= maxRestores)
        return;
    ++m_restores;
    // After the toolkit has finished with this change; a pending call dies with the window.
    m_window->CallAfter([this] {
        if (Current() == m_size)
            return;
        if (m_measure == ClientArea)
            m_window->SetClientSize(m_size);
        else
            m_window->SetSize(m_size);
    });
}
