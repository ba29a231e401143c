#include "LinuxWaveSource.h"

#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const uint32_t kVolumeBit = 0x4;

// Calls visit(ctl, card, device, pcmInfo) for each playback device in card and device order
// until it returns true. Returns the number of devices visited.
template <typename Visit>
uint32_t ForEachPlaybackDevice(Visit visit)
{
    uint32_t count = 0;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        char name[32];
        std::snprintf(name, sizeof name, "hw:%d", card);
        snd_ctl_t* ctl = nullptr;
        if (snd_ctl_open(&ctl, name, 0) != 0)
            continue;
        snd_pcm_info_t* info = nullptr;
        snd_pcm_info_malloc(&info);
        int device = -1;
        bool done = false;
        while (!done && info && snd_ctl_pcm_next_device(ctl, &device) == 0 && device >= 0) {
            snd_pcm_info_set_device(info, static_cast<unsigned>(device));
            snd_pcm_info_set_subdevice(info, 0);
            snd_pcm_info_set_stream(info, SND_PCM_STREAM_PLAYBACK);
            if (snd_ctl_pcm_info(ctl, info) != 0)
                continue;
            ++count;
            done = visit(ctl, info);
        }
        snd_pcm_info_free(info);
        snd_ctl_close(ctl);
        if (done)
            break;
    }
    return count;
}

bool HasPlaybackVolume(snd_ctl_t* ctl)
{
    snd_ctl_elem_list_t* list = nullptr;
    if (snd_ctl_elem_list_malloc(&list) != 0)
        return false;
    bool found = false;
    if (snd_ctl_elem_list(ctl, list) == 0) {
        const unsigned count = snd_ctl_elem_list_get_count(list);
        if (snd_ctl_elem_list_alloc_space(list, count) == 0 && snd_ctl_elem_list(ctl, list) == 0) {
            for (unsigned i = 0; i < snd_ctl_elem_list_get_used(list) && !found; ++i) {
                const char* name = snd_ctl_elem_list_get_name(list, i);
                found = name && std::strstr(name, "Playback Volume");
            }
            snd_ctl_elem_list_free_space(list);
        }
    }
    snd_ctl_elem_list_free(list);
    return found;
}

}  // namespace

uint32_t LinuxWaveSource::GetNumDevs()
{
    return ForEachPlaybackDevice([](snd_ctl_t*, snd_pcm_info_t*) { return false; });
}

bool LinuxWaveSource::GetDevCaps(uint32_t device, WaveOutCaps& caps)
{
    uint32_t index = 0;
    bool found = false;
    ForEachPlaybackDevice([&](snd_ctl_t* ctl, snd_pcm_info_t* info) {
        if (index++ != device)
            return false;
        caps = WaveOutCaps();
        const char* name = snd_pcm_info_get_name(info);
        caps.productName = std::string(name ? name : "").substr(0, 31);
        snd_ctl_card_info_t* cardInfo = nullptr;
        if (snd_ctl_card_info_malloc(&cardInfo) == 0) {
            if (snd_ctl_card_info(ctl, cardInfo) == 0) {
                const char* driver = snd_ctl_card_info_get_driver(cardInfo);
                caps.manufacturerName = driver ? driver : "";
            }
            snd_ctl_card_info_free(cardInfo);
        }
        if (HasPlaybackVolume(ctl))
            caps.support |= kVolumeBit;
        found = true;
        return true;
    });
    return found;
}
