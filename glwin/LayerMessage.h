// A window message as the platform part hands it to the layer's window procedure.
#ifndef GLWIN_LAYERMESSAGE_H
#define GLWIN_LAYERMESSAGE_H

namespace glwin {

enum class MessageKind {
    Size,          // new client size in width, height
    Activate,      // shown (minimised false) or hidden/minimised (minimised true)
    SetFocus,
    KillFocus,
    Paint,
    Close,
    Key,           // consumed without effect
    MouseMove,     // x, y and the buttons held
    ButtonDown,    // button 0-2 at x, y
    ButtonUp,
    Wheel,         // wheelWord: distance in the high 16 bits, held buttons and keys in the low 16
};

// Held-button and key flags of the low word of a wheel word, and of `buttons`.
constexpr unsigned MK_LBUTTON = 0x1;
constexpr unsigned MK_RBUTTON = 0x2;
constexpr unsigned MK_SHIFT = 0x4;
constexpr unsigned MK_CONTROL = 0x8;
constexpr unsigned MK_MBUTTON = 0x10;
constexpr int WHEEL_DELTA = 120;

struct LayerMessage {
    MessageKind kind = MessageKind::Paint;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int button = 0;
    unsigned buttons = 0;
    bool minimised = false;
    unsigned wheelWord = 0;
};

}  // namespace glwin

#endif
