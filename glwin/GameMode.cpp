#include "GameMode.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glwin/glwin.h>

#include "Diagnostics.h"
#include "LayerState.h"
#include "LayerWindows.h"

namespace glwin {

GameModeState& GameMode()
{
    static GameModeState state;
    return state;
}

namespace {

DisplayModeSource& Source()
{
    GameModeState& state = GameMode();
    return state.source ? *state.source : static_cast<DisplayModeSource&>(LayerPlatform());
}

bool Candidate(const DisplayMode& mode)
{
    return mode.width >= 400 && (mode.frequency == 0 || mode.frequency >= 60);
}

// strtol with base 0, but refusing values outside int.
bool ReadValue(const char* text, const char** end, int* value)
{
    char* stop = nullptr;
    errno = 0;
    const long result = std::strtol(text, &stop, 0);
    if (stop == text) return false;
    if (errno == ERANGE || result > 0x7FFFFFFFL || result < -0x7FFFFFFFL - 1) return false;
    *end = stop;
    *value = static_cast<int>(result);
    return true;
}

enum Part { PartNone, PartSize, PartBits, PartRefresh };

int ParseModeShorthand(const char* text, Part previous, std::vector<ModeCriterion>* out)
{
    if (!*text) return 0;
    const char* rest = nullptr;
    if (*text >= '0' && *text <= '9') {
        if (previous == PartSize || previous == PartBits) return -1;
        const char* x = std::strchr(text + 1, 'x');
        if (!x) return -1;
        int width = 0, height = 0;
        const char* end = nullptr;
        if (!ReadValue(text, &end, &width) || end != x) return -1;
        if (!(x[1] >= '0' && x[1] <= '9') && x[1] != '+' && x[1] != '-') return -1;
        if (!ReadValue(x + 1, &rest, &height)) return -1;
        std::vector<ModeCriterion> mine = {{CapWidth, CmpEqual, width}, {CapHeight, CmpEqual, height}};
        const std::size_t mark = out->size();
        out->insert(out->end(), mine.begin(), mine.end());
        const int more = ParseModeShorthand(rest, PartSize, out);
        if (more < 0) {
            out->resize(mark);
            return -1;
        }
        return 2 + more;
    }
    Part part;
    int capability;
    if (*text == ':') {
        if (previous == PartBits || previous == PartRefresh) return -1;
        part = PartBits;
        capability = CapBitsPerPixel;
    } else if (*text == '@') {
        if (previous == PartRefresh) return -1;
        part = PartRefresh;
        capability = CapRefreshRate;
    } else {
        return -1;
    }
    int value = 0;
    if (!ReadValue(text + 1, &rest, &value)) return -1;
    const std::size_t mark = out->size();
    out->push_back({capability, CmpEqual, value});
    const int more = ParseModeShorthand(rest, part, out);
    if (more < 0) {
        out->resize(mark);
        return -1;
    }
    return 1 + more;
}

int Score(int comparison, int d, int c, bool* holds)
{
    const long long dl = d, cl = c;
    long long score = 1;
    switch (comparison) {
    case CmpEqual: *holds = d == c; break;
    case CmpNotEqual: *holds = d != c; break;
    case CmpAtMost: *holds = d <= c; score = dl - cl; break;
    case CmpAtLeast: *holds = d >= c; score = dl - cl; break;
    case CmpGreater: *holds = d > c; score = dl - cl; break;
    case CmpLess: *holds = d < c; score = dl - cl; break;
    case CmpMinimum: *holds = d >= c; score = cl - dl; break;
    default: *holds = false; break;
    }
    // Scores stay within int so the comparisons below cannot overflow.
    if (score > 0x7FFFFFFF) score = 0x7FFFFFFF;
    if (score < -0x7FFFFFFFLL - 1) score = -0x7FFFFFFFLL - 1;
    return static_cast<int>(score);
}

void CloseDownGameModeAtExit()
{
    CloseDownGameMode();
}

}  // namespace

void EnumerateDisplayModes()
{
    GameModeState& state = GameMode();
    if (state.modeCount != -1) return;
    DisplayModeSource& source = Source();
    DisplayMode mode;
    int count = 0;
    for (int i = 0; source.EnumDisplaySettings(i, &mode); ++i) {
        if (Candidate(mode)) ++count;
    }
    state.modes.clear();
    state.modes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; static_cast<int>(state.modes.size()) < count && source.EnumDisplaySettings(i, &mode); ++i) {
        if (!Candidate(mode)) continue;
        ModeEntry entry;
        entry.mode = mode;
        entry.valid = 1;
        entry.capability[CapWidth] = mode.width;
        entry.capability[CapHeight] = mode.height;
        entry.capability[CapBitsPerPixel] = mode.bitsPerPixel;
        entry.capability[CapRefreshRate] = mode.frequency ? mode.frequency : 60;
        state.modes.push_back(entry);
    }
    state.modeCount = static_cast<int>(state.modes.size());
}

int ParseModeWord(const char* word, std::vector<ModeCriterion>* out)
{
    const char* op = std::strpbrk(word, "=><!~");
    int comparison = 0;
    int value = 0;
    std::string name = word;
    if (op) {
        const char* number = op + 1;
        switch (*op) {
        case '=': comparison = CmpEqual; break;
        case '!':
            if (op[1] != '=') return -1;
            comparison = CmpNotEqual;
            number = op + 2;
            break;
        case '<':
            comparison = op[1] == '=' ? CmpAtMost : CmpLess;
            if (op[1] == '=') number = op + 2;
            break;
        case '>':
            comparison = op[1] == '=' ? CmpAtLeast : CmpGreater;
            if (op[1] == '=') number = op + 2;
            break;
        default: comparison = CmpMinimum; break;
        }
        const char* end = nullptr;
        if (!ReadValue(number, &end, &value)) return -1;
        name.assign(word, static_cast<std::size_t>(op - word));
    }
    const char first = word[0];
    if (first == 'b' || first == 'h' || first == 'n' || first == 'w') {
        if (!op) return -1;
        int capability;
        if (name == "bpp") capability = CapBitsPerPixel;
        else if (name == "height") capability = CapHeight;
        else if (name == "hertz") capability = CapRefreshRate;
        else if (name == "num") capability = CapNumber;
        else if (name == "width") capability = CapWidth;
        else return -1;
        out->push_back({capability, comparison, value});
        return 1;
    }
    if (op) return -1;
    return ParseModeShorthand(word, PartNone, out);
}

const ModeEntry* FindBestMode(const std::vector<ModeEntry>& modes, const std::vector<ModeCriterion>& criteria)
{
    if (criteria.empty()) return nullptr;
    // Below every score a criterion can give, so any mode that satisfies them all can be chosen.
    std::vector<long long> best(criteria.size(), -0x7FFFFFFFLL - 2);
    std::vector<long long> scores(criteria.size());
    int number = 1;
    const ModeEntry* chosen = nullptr;
    for (const ModeEntry& entry : modes) {
        if (!entry.valid) continue;
        bool better = false, worse = false, rejected = false;
        for (std::size_t j = 0; j < criteria.size() && !rejected; ++j) {
            const ModeCriterion& criterion = criteria[j];
            const int d = criterion.capability == CapNumber ? number : entry.capability[criterion.capability];
            bool holds = false;
            const int score = Score(criterion.comparison, d, criterion.value, &holds);
            scores[j] = score;
            if (holds) {
                if (better || score > best[j]) better = true;
                else if (score < best[j]) rejected = true;
            } else if (criterion.capability == CapNumber) {
                worse = true;
            } else {
                rejected = true;
            }
        }
        if (rejected) continue;
        if (better && !worse) {
            chosen = &entry;
            best = scores;
        }
        ++number;
    }
    return chosen;
}

void CloseDownGameMode()
{
    GameModeState& state = GameMode();
    if (state.displaySettingsChanged) {
        Source().ChangeDisplaySettings(nullptr);
        state.displaySettingsChanged = 0;
    }
    Layer().gameModeWindow = nullptr;
}

}  // namespace glwin

using namespace glwin;

extern "C" {

void glutGameModeString(const char* string)
{
    GameModeState& state = GameMode();
    EnumerateDisplayModes();
    std::vector<ModeCriterion> criteria;
    std::string text = string ? string : "";
    const char* separators = " \t";
    std::size_t position = text.find_first_not_of(separators);
    while (position != std::string::npos) {
        const std::size_t end = text.find_first_of(separators, position);
        const std::string word = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
        if (ParseModeWord(word.c_str(), &criteria) < 0)
            ReportWarning("Unrecognized game mode string word: %s (ignoring)\n", word.c_str());
        position = end == std::string::npos ? end : text.find_first_not_of(separators, end);
    }
    state.chosenMode = FindBestMode(state.modes, criteria);
}

int glutEnterGameMode(void)
{
    LayerState& layer = Layer();
    GameModeState& state = GameMode();
    if (layer.gameModeWindow) {
        LayerWindow* old = layer.gameModeWindow;
        layer.gameModeWindow = nullptr;
        DestroyLayerWindow(old, old);
    }
    int width = layer.screenWidth;
    int height = layer.screenHeight;
    if (state.chosenMode) {
        if (Source().ChangeDisplaySettings(&state.chosenMode->mode)) {
            state.displaySettingsChanged = 1;
            width = state.chosenMode->capability[CapWidth];
            height = state.chosenMode->capability[CapHeight];
            if (!state.closeDownRegistered) {
                std::atexit(CloseDownGameModeAtExit);
                state.closeDownRegistered = true;
            }
        } else {
            Source().ChangeDisplaySettings(nullptr);
        }
    }
    LayerWindow* window = CreateLayerWindow(nullptr, 0, 0, width, height, KindGameMode);
    window->desiredX = 0;
    window->desiredY = 0;
    window->desiredWidth = width;
    window->desiredHeight = height;
    window->desiredConfMask |= 0xF;
    QueueWork(window, ConfigureWork);
    layer.gameModeWindow = window;
    return window->number + 1;
}

void glutLeaveGameMode(void)
{
    LayerState& layer = Layer();
    if (!layer.gameModeWindow) {
        ReportWarning("not in game mode so cannot leave game mode");
        return;
    }
    DestroyLayerWindow(layer.gameModeWindow, layer.gameModeWindow);
    layer.gameModeWindow = nullptr;
}

int glutGameModeGet(GLenum query)
{
    const GameModeState& state = GameMode();
    const ModeEntry* mode = state.chosenMode;
    switch (query) {
    case GLUT_GAME_MODE_ACTIVE: return Layer().gameModeWindow ? 1 : 0;
    case GLUT_GAME_MODE_POSSIBLE: return mode ? 1 : 0;
    case GLUT_GAME_MODE_WIDTH: return mode ? mode->capability[CapWidth] : -1;
    case GLUT_GAME_MODE_HEIGHT: return mode ? mode->capability[CapHeight] : -1;
    case GLUT_GAME_MODE_PIXEL_DEPTH: return mode ? mode->capability[CapBitsPerPixel] : -1;
    case GLUT_GAME_MODE_REFRESH_RATE: return mode ? mode->capability[CapRefreshRate] : -1;
    case GLUT_GAME_MODE_DISPLAY_CHANGED: return state.displaySettingsChanged;
    default: return -1;
    }
}

}  // extern "C"
