// Game mode: choosing a display mode from a criteria text, switching to it and back.
#ifndef GLWIN_GAMEMODE_H
#define GLWIN_GAMEMODE_H

#include <vector>

#include "DisplayModeSource.h"

namespace glwin {

struct ModeEntry {
    DisplayMode mode;  // as enumerated; handed back unchanged to switch
    int valid = 1;
    int capability[4] = {0, 0, 0, 0};  // width, height, bits per pixel, refresh rate
};

enum Capability { CapWidth = 0, CapHeight = 1, CapBitsPerPixel = 2, CapRefreshRate = 3, CapNumber = 4 };
enum Comparison { CmpEqual = 1, CmpNotEqual = 2, CmpAtMost = 3, CmpAtLeast = 4, CmpGreater = 5, CmpLess = 6,
                  CmpMinimum = 7 };

struct ModeCriterion {
    int capability = 0;
    int comparison = 0;
    int value = 0;
};

struct GameModeState {
    DisplayModeSource* source = nullptr;  // the platform's unless a test installs one
    int modeCount = -1;
    std::vector<ModeEntry> modes;
    const ModeEntry* chosenMode = nullptr;
    int displaySettingsChanged = 0;
    bool closeDownRegistered = false;
};

GameModeState& GameMode();

void EnumerateDisplayModes();
// Criteria of one word appended to `out`; -1 (nothing appended) for an unreadable word.
int ParseModeWord(const char* word, std::vector<ModeCriterion>* out);
const ModeEntry* FindBestMode(const std::vector<ModeEntry>& modes, const std::vector<ModeCriterion>& criteria);

}  // namespace glwin

#endif
