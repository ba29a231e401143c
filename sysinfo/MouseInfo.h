#pragma once

#include <cstdint>

#include "SysInfoSources.h"

class MouseInfo {
public:
    explicit MouseInfo(const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~MouseInfo();
    virtual void Refresh();
    virtual bool IsMousePresent() const;
    virtual bool AreButtonsSwapped() const;
    virtual int32_t GetFirstThreshold() const;
    virtual int32_t GetSecondThreshold() const;
    virtual int32_t GetAcceleration() const;
    virtual void Assign(const MouseInfo& other);

private:
    bool m_present = false;
    bool m_buttonsSwapped = false;
    int32_t m_firstThreshold = 0;
    int32_t m_secondThreshold = 0;
    int32_t m_acceleration = 0;
    SysInfoSources m_sources;
};
