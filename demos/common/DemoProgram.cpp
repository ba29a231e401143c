#include "DemoProgram.h"

#include "StandardDescriptors.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glwin/glwin.h>

#include "GlobeScene.h"
#include "ViewControl.h"

namespace
{
DemoProgram* g_program = nullptr;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

DemoProgram::DemoProgram(const char* name, const char* usage, const DemoOptions& options)
    : m_name(name), m_usage(usage), m_options(options)
{
    g_program = this;
}

bool DemoProgram::Start(int* argc, char** argv)
{
    // Before the picture file and the display connection take a free number.
    if (!EnsureStandardDescriptors())
        return false;
    std::string error;
    if (!m_options.Parse(argc, argv, &error))
    {
        std::fprintf(stderr, "%s: %s\n%s", m_name, error.c_str(), m_usage);
        return false;
    }
    const std::string picture = MarsTexture::FindPicture(argv[0]);
    if (!m_texture.LoadPicture(picture, &error))
        std::fprintf(stderr, "%s: %s: %s; showing a generated surface\n", m_name, picture.c_str(), error.c_str());

    __glutInitWithExit(argc, argv, OnExit);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH);
    return true;
}

void DemoProgram::ShowScene(int window, DrawFunc draw)
{
    m_window = window;
    m_draw = draw;
    m_scene = new GlobeScene(m_texture);
    m_scene->Setup();
    m_startSeconds = Now();
    glutDisplayFunc(OnDisplay);
    glutReshapeFunc(OnReshape);
}

void DemoProgram::SteerWith(ViewControl* view)
{
    m_view = view;
    glutMouseFunc(OnMouse);
    glutMotionFunc(OnMotion);
    glutWheelFunc(OnWheel);
}

void DemoProgram::Animate(unsigned millis)
{
    m_stepMillis = millis;
    if (millis == 0)
        glutIdleFunc(OnIdle);
    else
        glutTimerFunc(millis, OnStep, 0);
}

void DemoProgram::Run(void (*beforeExit)())
{
    m_beforeExit = beforeExit;
    if (m_options.Seconds() > 0)
        glutTimerFunc(static_cast<unsigned>(m_options.Seconds()) * 1000u, OnTimeUp, 0);
    glutMainLoop();
}

void DemoProgram::ReportFrames()
{
    if (m_options.ReportFrames())
        m_frames.Report(stdout);
}

// A close request ends the program through normal exit processing, where the layer restores the display.
void DemoProgram::OnExit(int status)
{
    if (status == 0)
        g_program->ReportFrames();
}

void DemoProgram::OnDisplay(int window)
{
    // The layer does not select the window for this callback.
    glutSetWindow(window);
    DemoProgram& p = *g_program;
    p.m_draw(*p.m_scene, Now() - p.m_startSeconds);
    p.m_scene->Finish();
    p.m_frames.Tick();
}

void DemoProgram::OnReshape(int window, int width, int height)
{
    glutSetWindow(window);
    g_program->m_scene->Resize(width, height);
}

void DemoProgram::OnMouse(int window, int button, int state, int x, int y)
{
    g_program->m_view->Button(button, state, x, y);
    glutPostWindowRedisplay(window);
}

void DemoProgram::OnMotion(int window, int x, int y)
{
    g_program->m_view->Drag(x, y);
    glutPostWindowRedisplay(window);
}

void DemoProgram::OnWheel(int window, unsigned int word)
{
    g_program->m_view->Wheel(word);
    glutPostWindowRedisplay(window);
}

void DemoProgram::OnIdle()
{
    glutPostWindowRedisplay(g_program->m_window);
}

void DemoProgram::OnStep(int)
{
    glutPostWindowRedisplay(g_program->m_window);
    glutTimerFunc(g_program->m_stepMillis, OnStep, 0);
}

void DemoProgram::OnTimeUp(int)
{
    g_program->ReportFrames();
    if (g_program->m_beforeExit)
        g_program->m_beforeExit();
    std::exit(0);
}
