// Two shown windows whose display callbacks each ask for the other's redisplay: an animation
// that never rests. Runs 2 s and prints the passes per second, the processor time used and how
// late a 1 s timer fired meanwhile.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include <glwin/glwin.h>

namespace {

long g_displays = 0;
double g_start = 0;

double Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Display(int window)
{
    glutSetWindow(window);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    ++g_displays;
    glutPostWindowRedisplay(window == 2 ? 3 : 2);
}

}  // namespace

int main()
{
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(200, 200);
    glutCreateWindow("one");
    glutDisplayFunc(Display);
    glutInitWindowPosition(250, 0);
    glutCreateWindow("two");
    glutDisplayFunc(Display);
    g_start = Now();
    glutTimerFunc(1000, [](int) { std::printf("1 s timer fired after %.1f ms\n", (Now() - g_start) * 1000); }, 0);
    glutTimerFunc(2000, [](int) {
        const double seconds = Now() - g_start;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        std::printf("%ld displays in %.2f s: %.0f passes/s (two displays each), processor %.2f s (%.0f %%)\n",
                    g_displays, seconds, g_displays / 2.0 / seconds, cpu, cpu / seconds * 100);
        std::exit(0);
    }, 0);
    glutMainLoop();
}
