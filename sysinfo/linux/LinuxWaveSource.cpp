#include "LinuxWaveSource.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const uint32_t kVolumeBit = 0x4;

// The sound library's calls that the readings make.
struct Alsa {
    decltype(&::snd_card_next) card_next;
    decltype(&::snd_ctl_open) ctl_open;
    decltype(&::snd_ctl_close) ctl_close;
    decltype(&::snd_ctl_pcm_next_device) ctl_pcm_next_device;
    decltype(&::snd_ctl_pcm_info) ctl_pcm_info;
    decltype(&::snd_pcm_info_malloc) pcm_info_malloc;
    decltype(&::snd_pcm_info_free) pcm_info_free;
    decltype(&::snd_pcm_info_set_device) pcm_info_set_device;
    decltype(&::snd_pcm_info_set_subdevice) pcm_info_set_subdevice;
    decltype(&::snd_pcm_info_set_stream) pcm_info_set_stream;
    decltype(&::snd_pcm_info_get_name) pcm_info_get_name;
    decltype(&::snd_ctl_elem_list_malloc) ctl_elem_list_malloc;
    decltype(&::snd_ctl_elem_list_free) ctl_elem_list_free;
    decltype(&::snd_ctl_elem_list) ctl_elem_list;
    decltype(&::snd_ctl_elem_list_get_count) ctl_elem_list_get_count;
    decltype(&::snd_ctl_elem_list_alloc_space) ctl_elem_list_alloc_space;
    decltype(&::snd_ctl_elem_list_free_space) ctl_elem_list_free_space;
    decltype(&::snd_ctl_elem_list_get_used) ctl_elem_list_get_used;
    decltype(&::snd_ctl_elem_list_get_name) ctl_elem_list_get_name;
    decltype(&::snd_ctl_card_info_malloc) ctl_card_info_malloc;
    decltype(&::snd_ctl_card_info_free) ctl_card_info_free;
    decltype(&::snd_ctl_card_info) ctl_card_info;
    decltype(&::snd_ctl_card_info_get_driver) ctl_card_info_get_driver;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library is opened at the first reading, not when the program starts (most runs never read the
// sound devices); without it there are none. It stays open for the program's life.
const Alsa* OpenAlsa()
{
    static Alsa a;
    void* l = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    const bool found =
        l && Find(l, "snd_card_next", a.card_next) && Find(l, "snd_ctl_open", a.ctl_open) &&
        Find(l, "snd_ctl_close", a.ctl_close) && Find(l, "snd_ctl_pcm_next_device", a.ctl_pcm_next_device) &&
        Find(l, "snd_ctl_pcm_info", a.ctl_pcm_info) && Find(l, "snd_pcm_info_malloc", a.pcm_info_malloc) &&
        Find(l, "snd_pcm_info_free", a.pcm_info_free) &&
        Find(l, "snd_pcm_info_set_device", a.pcm_info_set_device) &&
        Find(l, "snd_pcm_info_set_subdevice", a.pcm_info_set_subdevice) &&
        Find(l, "snd_pcm_info_set_stream", a.pcm_info_set_stream) &&
        Find(l, "snd_pcm_info_get_name", a.pcm_info_get_name) &&
        Find(l, "snd_ctl_elem_list_malloc", a.ctl_elem_list_malloc) &&
        Find(l, "snd_ctl_elem_list_free", a.ctl_elem_list_free) && Find(l, "snd_ctl_elem_list", a.ctl_elem_list) &&
        Find(l, "snd_ctl_elem_list_get_count", a.ctl_elem_list_get_count) &&
        Find(l, "snd_ctl_elem_list_alloc_space", a.ctl_elem_list_alloc_space) &&
        Find(l, "snd_ctl_elem_list_free_space", a.ctl_elem_list_free_space) &&
        Find(l, "snd_ctl_elem_list_get_used", a.ctl_elem_list_get_used) &&
        Find(l, "snd_ctl_elem_list_get_name", a.ctl_elem_list_get_name) &&
        Find(l, "snd_ctl_card_info_malloc", a.ctl_card_info_malloc) &&
        Find(l, "snd_ctl_card_info_free", a.ctl_card_info_free) && Find(l, "snd_ctl_card_info", a.ctl_card_info) &&
        Find(l, "snd_ctl_card_info_get_driver", a.ctl_card_info_get_driver);
    return found ? &a : nullptr;
}

const Alsa* Library()
{
    static const Alsa* const alsa = OpenAlsa();
    return alsa;
}

// Calls visit(alsa, ctl, pcmInfo) for each playback device in card and device order until it returns
// true. Returns the number of devices visited: none without the sound library.
template <typename Visit>
uint32_t ForEachPlaybackDevice(Visit visit)
{
    const Alsa* alsa = Library();
    uint32_t count = 0;
    if (!alsa)
        return count;
    int card = -1;
    while (alsa->card_next(&card) == 0 && card >= 0) {
        char name[32];
        std::snprintf(name, sizeof name, "hw:%d", card);
        snd_ctl_t* ctl = nullptr;
        if (alsa->ctl_open(&ctl, name, 0) != 0)
            continue;
        snd_pcm_info_t* info = nullptr;
        alsa->pcm_info_malloc(&info);
        int device = -1;
        bool done = false;
        while (!done && info && alsa->ctl_pcm_next_device(ctl, &device) == 0 && device >= 0) {
            alsa->pcm_info_set_device(info, static_cast<unsigned>(device));
            alsa->pcm_info_set_subdevice(info, 0);
            alsa->pcm_info_set_stream(info, SND_PCM_STREAM_PLAYBACK);
            if (alsa->ctl_pcm_info(ctl, info) != 0)
                continue;
            ++count;
            done = visit(*alsa, ctl, info);
        }
        alsa->pcm_info_free(info);
        alsa->ctl_close(ctl);
        if (done)
            break;
    }
    return count;
}

bool HasPlaybackVolume(const Alsa& alsa, snd_ctl_t* ctl)
{
    snd_ctl_elem_list_t* list = nullptr;
    if (alsa.ctl_elem_list_malloc(&list) != 0)
        return false;
    bool found = false;
    if (alsa.ctl_elem_list(ctl, list) == 0) {
        const unsigned count = alsa.ctl_elem_list_get_count(list);
        if (alsa.ctl_elem_list_alloc_space(list, count) == 0 && alsa.ctl_elem_list(ctl, list) == 0) {
            for (unsigned i = 0; i < alsa.ctl_elem_list_get_used(list) && !found; ++i) {
                const char* name = alsa.ctl_elem_list_get_name(list, i);
                found = name && std::strstr(name, "Playback Volume");
            }
            alsa.ctl_elem_list_free_space(list);
        }
    }
    alsa.ctl_elem_list_free(list);
    return found;
}

}  // namespace

uint32_t LinuxWaveSource::GetNumDevs()
{
    return ForEachPlaybackDevice([](const Alsa&, snd_ctl_t*, snd_pcm_info_t*) { return false; });
}

bool LinuxWaveSource::GetDevCaps(uint32_t device, WaveOutCaps& caps)
{
    uint32_t index = 0;
    bool found = false;
    ForEachPlaybackDevice([&](const Alsa& alsa, snd_ctl_t* ctl, snd_pcm_info_t* info) {
        if (index++ != device)
            return false;
        caps = WaveOutCaps();
        const char* name = alsa.pcm_info_get_name(info);
        caps.productName = std::string(name ? name : "").substr(0, 31);
        snd_ctl_card_info_t* cardInfo = nullptr;
        if (alsa.ctl_card_info_malloc(&cardInfo) == 0) {
            if (alsa.ctl_card_info(ctl, cardInfo) == 0) {
                const char* driver = alsa.ctl_card_info_get_driver(cardInfo);
                caps.manufacturerName = driver ? driver : "";
            }
            alsa.ctl_card_info_free(cardInfo);
        }
        if (HasPlaybackVolume(alsa, ctl))
            caps.support |= kVolumeBit;
        found = true;
        return true;
    });
    return found;
}
