// What the demonstration programs share around their scenes: the options, the picture, the layer's
// start-up, the scene's window callbacks, steering by the pointer, the frame report and the timed end.
// The layer's callbacks carry no context, so a process runs one program, reached through static state.
#ifndef DEMOS_DEMOPROGRAM_H
#define DEMOS_DEMOPROGRAM_H

#include "DemoOptions.h"
#include "FrameCounter.h"
#include "MarsTexture.h"

class GlobeScene;
class ViewControl;

class DemoProgram
{
public:
    // Draws one frame from the scene's Begin on (the program finishes it); seconds since the scene was shown.
    using DrawFunc = void (*)(GlobeScene& scene, double seconds);

    DemoProgram(const char* name, const char* usage, const DemoOptions& options);

    // Parses the options, loads the picture (a generated surface when it cannot) and starts the layer
    // for a single-buffered RGB window with depth. False after printing the error and the usage.
    bool Start(int* argc, char** argv);
    // Makes the scene in the window just created, which is current, and draws it with draw.
    void ShowScene(int window, DrawFunc draw);
    // A left-button drag turns the view and the wheel moves it; each input asks for a frame.
    void SteerWith(ViewControl* view);
    // Asks for a frame every millis milliseconds, or whenever the loop is idle when millis is 0.
    void Animate(unsigned millis);
    // Runs the layer's loop, which ends the process; after the options' seconds, if any, the program
    // reports its frames, runs beforeExit and ends with status 0.
    void Run(void (*beforeExit)() = nullptr);

    const DemoOptions& Options() const { return m_options; }
    const ViewControl* View() const { return m_view; }

private:
    static void OnExit(int status);
    static void OnDisplay(int window);
    static void OnReshape(int window, int width, int height);
    static void OnMouse(int window, int button, int state, int x, int y);
    static void OnMotion(int window, int x, int y);
    static void OnWheel(int window, unsigned int word);
    static void OnIdle();
    static void OnStep(int);
    static void OnTimeUp(int);
    void ReportFrames();

    const char* m_name;
    const char* m_usage;
    DemoOptions m_options;
    MarsTexture m_texture;
    FrameCounter m_frames;
    GlobeScene* m_scene = nullptr;
    ViewControl* m_view = nullptr;
    DrawFunc m_draw = nullptr;
    int m_window = 0;
    unsigned m_stepMillis = 0;
    double m_startSeconds = 0.0;
    void (*m_beforeExit)() = nullptr;
};

#endif
