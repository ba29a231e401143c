#pragma once

#include <memory>

#include "SysInfoSources.h"

// A private instance of each of the platform's real sources. The shared ones keep state from
// call to call (the mount table, the open locale, the started socket library), so probes
// built on another thread take a set of their own.
class PlatformSourceSet {
public:
    // Makes the platform's sources safe to use on several threads at once (Xlib's thread
    // support). Call it before any display connection of the process is opened.
    static void EnableThreads();

    // Readies the queries that the platform makes in child processes, so that a process that
    // later holds big libraries and several threads can still make them cheaply. Call it early in
    // main, before any thread starts or big library loads.
    static void StartQueryHelper();

    PlatformSourceSet();
    ~PlatformSourceSet();
    PlatformSourceSet(const PlatformSourceSet&) = delete;
    PlatformSourceSet& operator=(const PlatformSourceSet&) = delete;

    // sources with each member that is the shared platform source replaced by this set's own;
    // installed fakes stay as they are.
    SysInfoSources Replacing(const SysInfoSources& sources) const;

    struct Own;

private:
    // The platform's own set (beside the platform's sources).
    SysInfoSources OwnPointers() const;

    std::unique_ptr<Own> m_own;
};
