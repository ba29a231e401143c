#pragma once

#include "GraphicsSource.h"

// Graphics facts from a window of the GL window layer and glGetString.
class LayerGraphicsSource : public GraphicsSource
{
public:
    void MakeContextCurrent() override;
    const char* GetString(unsigned int name) override;
};
