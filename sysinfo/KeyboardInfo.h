#pragma once

#include <cstdint>

#include "SysInfoSources.h"

class KeyboardInfo {
public:
    explicit KeyboardInfo(const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~KeyboardInfo();
    virtual void Refresh();
    virtual int32_t GetRepeatSpeed() const;
    virtual int32_t GetRepeatDelay() const;
    virtual void Assign(const KeyboardInfo& other);

private:
    int32_t m_repeatSpeed = 0;
    int32_t m_repeatDelay = 0;
    SysInfoSources m_sources;
};
