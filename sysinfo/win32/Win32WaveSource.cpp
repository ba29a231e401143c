#include "Win32Api.h"
#include "Win32WaveSource.h"

#include <cstring>

uint32_t Win32WaveSource::GetNumDevs() { return ::waveOutGetNumDevs(); }

bool Win32WaveSource::GetDevCaps(uint32_t device, WaveOutCaps& caps)
{
    WAVEOUTCAPSA record{};
    if (::waveOutGetDevCapsA(device, &record, sizeof(record)) != MMSYSERR_NOERROR)
        return false;
    caps.manufacturerId = record.wMid;
    caps.productName.assign(record.szPname, strnlen(record.szPname, sizeof(record.szPname)));
    caps.support = record.dwSupport;
    return true;
}
