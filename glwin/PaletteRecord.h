// A logical palette shared by reference count.
#ifndef GLWIN_PALETTERECORD_H
#define GLWIN_PALETTERECORD_H

#include "PlatformTypes.h"

namespace glwin {

struct PaletteRecord {
    PaletteHandle palette = 0;
    int referenceCount = 1;
    PaletteRecord* next = nullptr;
};

}  // namespace glwin

#endif
