#pragma once

#include <cstdint>
#include <string>

#include "SysInfoSources.h"

// The first waveform-output device.
class MultimediaInfo {
public:
    explicit MultimediaInfo(const SysInfoSources& sources = SysInfoSources::Current());

    virtual ~MultimediaInfo();
    virtual void Refresh();
    virtual bool HasWaveOutput() const;
    virtual bool HasPitchControl() const;
    virtual bool HasVolumeControl() const;
    virtual std::string GetManufacturer() const;
    virtual std::string GetProductName() const;
    virtual void Assign(const MultimediaInfo& other);

    // Company name of a multimedia manufacturer id; "Unknown" for unlisted ids.
    static std::string ManufacturerName(uint16_t id);

private:
    bool m_hasWaveOutput = false;
    bool m_pitchControl = false;
    bool m_volumeControl = false;
    std::string m_manufacturer;
    std::string m_productName;
    SysInfoSources m_sources;
};
