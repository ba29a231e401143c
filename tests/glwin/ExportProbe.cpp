// A program that links the layer and calls one operation.
#include <glwin/glwin.h>

int main()
{
    return glutGetWindow();
}
