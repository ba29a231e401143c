#include "X11InputSource.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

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

}  // namespace

bool X11InputSource::QueryKeyboard(KeyboardFacts& facts)
{
    facts = KeyboardFacts();
    Connection connection;
    Display* display = connection.Get();
    if (!display)
        return true;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
        return true;
    unsigned delay = 0, interval = 0;
    if (XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval)) {
        facts.repeatSpeed = static_cast<int32_t>(interval);
        facts.repeatDelay = static_cast<int32_t>(delay);
    }
    return true;
}

void X11InputSource::QueryMouse(MouseFacts& facts)
{
    facts = MouseFacts();
    Connection connection;
    Display* display = connection.Get();
    if (!display)
        return;
    facts.present = true;
    int numerator = 0, denominator = 0, threshold = 0;
    XGetPointerControl(display, &numerator, &denominator, &threshold);
    facts.firstThreshold = threshold;
    // X multiplies pointer motion beyond the threshold by numerator / denominator; Windows' level
    // multiplies it too, by 2 at level 1 and by up to 4 at level 2 (it doubles beyond each of its two
    // thresholds). The nearest whole factor (halves up) keeps that meaning: 1 is no acceleration,
    // 2 is level 1, 4 or more what level 2 gives at most.
    facts.acceleration = numerator > 0 && denominator > 0 ? (2 * numerator + denominator) / (2 * denominator) : 0;
    unsigned char map[32] = {};
    const int buttons = XGetPointerMapping(display, map, sizeof map);
    facts.buttonsSwapped = buttons >= 1 && map[0] == 3;
}
