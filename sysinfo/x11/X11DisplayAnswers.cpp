#include "DisplayAnswers.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "DeadlineQuery.h"

namespace {

// Through XCB rather than Xlib: a check abandoned on a stalled server goes on alone, and if that
// server dies later, Xlib's I/O error handling (the toolkit's handler, or Xlib's own) would end the
// whole program from that thread. XCB only marks the connection as failed.
bool OpenAndAsk()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        // A round trip: the server answers requests, not only connections.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    // Refused at once or failed: the layer says so itself, without waiting.
    xcb_disconnect(connection);
    return true;
}

}  // namespace

bool DisplayAnswers()
{
    // A server that takes the connection and never answers holds the connection's setup for good;
    // the layer would wait there with the report's GUI thread.
    const char* name = std::getenv("DISPLAY");
    bool answered = false;
    return DeadlineQuery<bool>::Run(std::string("X display answers ") + (name ? name : ""), kOutsideQueryTimeout,
                                    OpenAndAsk, answered) &&
           answered;
}
