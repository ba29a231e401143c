#include "LinuxWaveSource.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const uint32_t kVolumeBit = 0x4;

// The sound library's calls that the readings make, each named once.
#define SG_ALSA_CALLS(X)                                                                        \
    X(card_next) X(ctl_open) X(ctl_close) X(ctl_pcm_next_device) X(ctl_pcm_info)                \
    X(pcm_info_malloc) X(pcm_info_free) X(pcm_info_set_device) X(pcm_info_set_subdevice)        \
    X(pcm_info_set_stream) X(pcm_info_get_name) X(ctl_elem_list_malloc) X(ctl_elem_list_free)   \
    X(ctl_elem_list) X(ctl_elem_list_get_count) X(ctl_elem_list_alloc_space)                    \
    X(ctl_elem_list_free_space) X(ctl_elem_list_get_used) X(ctl_elem_list_get_name)             \
    X(ctl_card_info_malloc) X(ctl_card_info_free) X(ctl_card_info) X(ctl_card_info_get_driver)

struct Alsa {
#define SG_ALSA_MEMBER(name) decltype(&::snd_##name) name;
    SG_ALSA_CALLS(SG_ALSA_MEMBER)
#undef SG_ALSA_MEMBER
};

// The library is opened at the first reading, not when the program starts (most runs never read the
// sound devices); without it there are none. It stays open for the program's life.
const Alsa* OpenAlsa()
{
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static Alsa alsa;
    bool complete = true;
#define SG_ALSA_FIND(name)                                                               \
    alsa.name = reinterpret_cast<decltype(alsa.name)>(dlsym(library, "snd_" #name));     \
    complete = complete && alsa.name;
    SG_ALSA_CALLS(SG_ALSA_FIND)
#undef SG_ALSA_FIND
    return complete ? &alsa : nullptr;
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
