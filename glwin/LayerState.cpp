#include "LayerState.h"

namespace glwin {

LayerState& Layer()
{
    static LayerState state;
    return state;
}

Platform& LayerPlatform()
{
    LayerState& layer = Layer();
    if (!layer.platform) layer.platform = &DefaultPlatform();
    return *layer.platform;
}

}  // namespace glwin
