// The layer's main loop waiting for a one-second timer with a shown window: the processor time
// it uses is the loop's idle cost.
#include <cstdlib>

#include <glwin/glwin.h>

int main()
{
    glutCreateWindow("idle");
    glutDisplayFunc([](int) {});
    glutTimerFunc(1000, [](int) { std::exit(0); }, 0);
    glutMainLoop();
}
