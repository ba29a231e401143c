#include "X11InputSource.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "DeadlineQuery.h"

namespace {

class Connection {
public:
    Connection() : m_display(XOpenDisplay(nullptr)) {}
    ~Connection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* Get() const { return m_display; }

private:
    Display* m_display;
};

struct DisplayFacts {
    KeyboardFacts keyboard;
    MouseFacts mouse;
};

DisplayFacts Read()
{
    DisplayFacts facts;
    Connection connection;
    Display* display = connection.Get();
    if (!display)
        return facts;

    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    unsigned delay = 0, interval = 0;
    if (XkbQueryExtension(display, &opcode, &event, &error, &major, &minor) &&
        XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval)) {
        facts.keyboard.repeatSpeed = static_cast<int32_t>(interval);
        facts.keyboard.repeatDelay = static_cast<int32_t>(delay);
    }

    facts.mouse.present = true;
    int numerator = 0, denominator = 0, threshold = 0;
    XGetPointerControl(display, &numerator, &denominator, &threshold);
    facts.mouse.firstThreshold = threshold;
    // X multiplies pointer motion beyond the threshold by numerator / denominator; Windows' level
    // multiplies it too, by 2 at level 1 and by up to 4 at level 2 (it doubles beyond each of its two
    // thresholds). The nearest whole factor (halves up) keeps that meaning: 1 is no acceleration,
    // 2 is level 1, 4 or more what level 2 gives at most.
    facts.mouse.acceleration =
        numerator > 0 && denominator > 0 ? (2 * numerator + denominator) / (2 * denominator) : 0;
    unsigned char map[32] = {};
    const int buttons = XGetPointerMapping(display, map, sizeof map);
    facts.mouse.buttonsSwapped = buttons >= 1 && map[0] == 3;
    return facts;
}

// An X server that takes the connection and never answers (stopped, or behind a dead link)
// holds XOpenDisplay and every request for good. A display that misses the deadline counts as
// no display.
DisplayFacts Query()
{
    const char* name = std::getenv("DISPLAY");
    DisplayFacts facts;
    if (!DeadlineQuery<DisplayFacts>::Run(std::string("X display ") + (name ? name : ""), kOutsideQueryTimeout, Read,
                                        facts))
        facts = DisplayFacts();
    return facts;
}

}  // namespace

bool X11InputSource::QueryKeyboard(KeyboardFacts& facts)
{
    facts = Query().keyboard;
    return true;
}

void X11InputSource::QueryMouse(MouseFacts& facts)
{
    facts = Query().mouse;
}
