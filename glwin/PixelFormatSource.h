// Chooses and describes pixel formats; the platform provides one, tests a fake.
#ifndef GLWIN_PIXELFORMATSOURCE_H
#define GLWIN_PIXELFORMATSOURCE_H

#include "PixelFormatDescriptor.h"

namespace glwin {

class PixelFormatSource {
public:
    virtual ~PixelFormatSource() = default;
    // Index of the best format for the request, or <= 0 when there is none.
    virtual int ChoosePixelFormat(const PixelFormatDescriptor& request) = 0;
    // Fills the descriptor of a format index; false for an unknown index.
    virtual bool DescribePixelFormat(int index, PixelFormatDescriptor* out) = 0;
};

}  // namespace glwin

#endif
