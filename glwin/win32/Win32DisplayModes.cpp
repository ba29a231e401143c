#include "Win32Platform.h"

namespace glwin {

bool Win32Platform::EnumDisplaySettings(int i, DisplayMode* out)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (i < 0 || !EnumDisplaySettingsA(nullptr, static_cast<DWORD>(i), &mode)) return false;
    out->width = static_cast<int>(mode.dmPelsWidth);
    out->height = static_cast<int>(mode.dmPelsHeight);
    out->bitsPerPixel = static_cast<int>(mode.dmBitsPerPel);
    out->frequency = static_cast<int>(mode.dmDisplayFrequency);
    out->id = modes_.size();
    modes_.push_back(mode);
    return true;
}

bool Win32Platform::ChangeDisplaySettings(const DisplayMode* mode)
{
    if (!mode) return ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
    if (mode->id >= modes_.size()) return false;
    return ChangeDisplaySettingsA(&modes_[mode->id], CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

}  // namespace glwin
