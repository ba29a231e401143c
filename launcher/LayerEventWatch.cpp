#include "LayerEventWatch.h"

#include <glwin/glwin_host.h>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <memory>

namespace {

class LayerConnectionHandler : public wxEventLoopSourceHandler
{
public:
    void OnReadWaiting() override { glwin::HostDispatchPendingEvents(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { glwin::HostDispatchPendingEvents(); }
};

LayerConnectionHandler g_handler;
std::unique_ptr<wxEventLoopSource> g_source;
int g_watchedDescriptor = -1;

}  // namespace

void WatchLayerEvents()
{
    const int descriptor = glwin::HostEventFileDescriptor();
    if (descriptor < 0)
        return;
    if (descriptor != g_watchedDescriptor) {
        // The toolkit keeps the watch for every loop it runs, nested ones included, until the source goes.
        g_source.reset();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            g_source.reset(loop->AddSourceForFD(descriptor, &g_handler,
                                                wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
            if (g_source)
                g_watchedDescriptor = descriptor;
        }
    }
    // Xlib may have read events into its queue during the call; the descriptor will not wake us for those.
    glwin::HostDispatchPendingEvents();
}
