#include "InputFocus.h"

#include <algorithm>
#include <vector>

// wxMSW brings the window to the foreground; the system decides about the focus.
void TakeInputFocus(wxTopLevelWindow* window)
{
    window->Raise();
}

void PrepareToTakeFocusBack(wxTopLevelWindow*)
{
    // The foreground goes back to the program that the user last used.
}

void KeepAsPlaced(wxTopLevelWindow*, const wxSize&)
{
    // A window without a border style has no frame, and keeps the size it is given.
}

bool MoveFocusOnTab(wxTopLevelWindow* window, const wxKeyEvent& event)
{
    // wxMSW navigates only inside panels and dialogs; the launcher's buttons sit on the frame itself.
    if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown())
        return false;
    std::vector<wxWindow*> order;
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->IsShown() && child->IsEnabled() && child->CanAcceptFocus())
            order.push_back(child);
    if (order.empty())
        return false;
    const auto current = std::find(order.begin(), order.end(), wxWindow::FindFocus());
    const std::size_t count = order.size();
    std::size_t next = 0;
    if (current != order.end())
    {
        const std::size_t at = static_cast<std::size_t>(current - order.begin());
        next = event.ShiftDown() ? (at + count - 1) % count : (at + 1) % count;
    }
    order[next]->SetFocus();
    return true;
}
