#pragma once

class CpuidSource;
class ProcessorSource;
class TimerSource;
class VersionSource;
class MemorySource;
class DriveSource;
class SocketSource;
class WaveSource;
class InputSource;
class LocaleSource;

// The platform sources every probe asks. Probes take the installed set when
// they are constructed (or a set passed to their constructor) and keep it.
// Sources are not owned: whoever installs one keeps it alive while probes
// built with it are in use.
struct SysInfoSources {
    CpuidSource* cpuid = nullptr;
    ProcessorSource* processor = nullptr;
    TimerSource* timer = nullptr;
    VersionSource* version = nullptr;
    MemorySource* memory = nullptr;
    DriveSource* drives = nullptr;
    SocketSource* sockets = nullptr;
    WaveSource* wave = nullptr;
    InputSource* input = nullptr;
    LocaleSource* locale = nullptr;

    // The real sources of the build platform.
    static SysInfoSources Platform();
    // The set installed process-wide (the platform set until Install is called).
    static SysInfoSources Current();
    // Installs sources process-wide; null members take the platform source.
    static void Install(const SysInfoSources& sources);
    // Back to the platform sources.
    static void Reset();
    // This set with each null member filled from the platform set.
    SysInfoSources Completed() const;
    // The addresses of a set of sources held as members under the same names (a platform's or a fake one).
    template <typename Set>
    static SysInfoSources Of(Set& set)
    {
        SysInfoSources sources;
        sources.cpuid = &set.cpuid;
        sources.processor = &set.processor;
        sources.timer = &set.timer;
        sources.version = &set.version;
        sources.memory = &set.memory;
        sources.drives = &set.drives;
        sources.sockets = &set.sockets;
        sources.wave = &set.wave;
        sources.input = &set.input;
        sources.locale = &set.locale;
        return sources;
    }
};
