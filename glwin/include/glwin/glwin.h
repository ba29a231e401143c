// Public interface of the GL window layer: 33 operations under their GLUT names.
// Per-window callbacks receive the window number first.
#ifndef GLWIN_GLWIN_H
#define GLWIN_GLWIN_H

/* GL/gl.h needs two macros of windows.h; defining them keeps windows.h out of every user. */
#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#define GLWIN_DEFINED_APIENTRY
#endif
#if defined(_WIN32) && !defined(WINGDIAPI)
#define WINGDIAPI __declspec(dllimport)
#define GLWIN_DEFINED_WINGDIAPI
#endif
#include <GL/gl.h>
#ifdef GLWIN_DEFINED_APIENTRY
#undef APIENTRY
#undef GLWIN_DEFINED_APIENTRY
#endif
#ifdef GLWIN_DEFINED_WINGDIAPI
#undef WINGDIAPI
#undef GLWIN_DEFINED_WINGDIAPI
#endif

#if defined(_WIN32)
#define GLWIN_API __declspec(dllexport)
#else
#define GLWIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Display mode bits. */
#define GLUT_RGB 0
#define GLUT_RGBA 0
#define GLUT_INDEX 1
#define GLUT_SINGLE 0
#define GLUT_DOUBLE 2
#define GLUT_ACCUM 4
#define GLUT_ALPHA 8
#define GLUT_DEPTH 16
#define GLUT_STENCIL 32
#define GLUT_MULTISAMPLE 128
#define GLUT_STEREO 256
#define GLUT_LUMINANCE 512

/* Mouse buttons and button states. */
#define GLUT_LEFT_BUTTON 0
#define GLUT_MIDDLE_BUTTON 1
#define GLUT_RIGHT_BUTTON 2
#define GLUT_DOWN 0
#define GLUT_UP 1

/* Entry states. */
#define GLUT_LEFT 0
#define GLUT_ENTERED 1

/* Window status and visibility. */
#define GLUT_HIDDEN 0
#define GLUT_FULLY_RETAINED 1
#define GLUT_PARTIALLY_RETAINED 2
#define GLUT_FULLY_COVERED 3
#define GLUT_NOT_VISIBLE 0
#define GLUT_VISIBLE 1

/* Cursors. */
#define GLUT_CURSOR_RIGHT_ARROW 0
#define GLUT_CURSOR_LEFT_ARROW 1
#define GLUT_CURSOR_INFO 2
#define GLUT_CURSOR_DESTROY 3
#define GLUT_CURSOR_HELP 4
#define GLUT_CURSOR_CYCLE 5
#define GLUT_CURSOR_SPRAY 6
#define GLUT_CURSOR_WAIT 7
#define GLUT_CURSOR_TEXT 8
#define GLUT_CURSOR_CROSSHAIR 9
#define GLUT_CURSOR_UP_DOWN 10
#define GLUT_CURSOR_LEFT_RIGHT 11
#define GLUT_CURSOR_TOP_SIDE 12
#define GLUT_CURSOR_BOTTOM_SIDE 13
#define GLUT_CURSOR_LEFT_SIDE 14
#define GLUT_CURSOR_RIGHT_SIDE 15
#define GLUT_CURSOR_TOP_LEFT_CORNER 16
#define GLUT_CURSOR_TOP_RIGHT_CORNER 17
#define GLUT_CURSOR_BOTTOM_RIGHT_CORNER 18
#define GLUT_CURSOR_BOTTOM_LEFT_CORNER 19
#define GLUT_CURSOR_INHERIT 100
#define GLUT_CURSOR_NONE 101
#define GLUT_CURSOR_FULL_CROSSHAIR 102

/* Game-mode queries. */
#define GLUT_GAME_MODE_ACTIVE 0
#define GLUT_GAME_MODE_POSSIBLE 1
#define GLUT_GAME_MODE_WIDTH 2
#define GLUT_GAME_MODE_HEIGHT 3
#define GLUT_GAME_MODE_PIXEL_DEPTH 4
#define GLUT_GAME_MODE_REFRESH_RATE 5
#define GLUT_GAME_MODE_DISPLAY_CHANGED 6

/* Callback types; per-window callbacks get the window number first. */
typedef void (*GlutExitFunc)(int status);
typedef void (*GlutDisplayFunc)(int window);
typedef void (*GlutReshapeFunc)(int window, int width, int height);
typedef void (*GlutMouseFunc)(int window, int button, int state, int x, int y);
/* High 16 bits: signed wheel distance (120 per notch); low 16 bits: button and modifier flags. */
typedef void (*GlutWheelFunc)(int window, unsigned int wheel);
typedef void (*GlutMotionFunc)(int window, int x, int y);
typedef void (*GlutPassiveMotionFunc)(int window, int x, int y);
typedef void (*GlutEntryFunc)(int window, int state);
typedef void (*GlutWindowStatusFunc)(int window, int state);
typedef void (*GlutVisibilityFunc)(int window, int state);
typedef void (*GlutIdleFunc)(void);
typedef void (*GlutTimerFunc)(int value);

/* Initialisation and options. */
GLWIN_API void glutInit(int *argcp, char **argv);
GLWIN_API void __glutInitWithExit(int *argcp, char **argv, GlutExitFunc exitfunc);
GLWIN_API void glutInitDisplayMode(unsigned int mode);
GLWIN_API void glutInitWindowPosition(int x, int y);
GLWIN_API void glutInitWindowSize(int width, int height);

/* Windows. */
GLWIN_API int glutCreateWindow(const char *title);
GLWIN_API int __glutCreateWindowWithExit(const char *title, GlutExitFunc exitfunc);
GLWIN_API int glutCreateSubWindow(int win, int x, int y, int width, int height);
GLWIN_API void glutDestroyWindow(int win);
GLWIN_API void glutSetWindow(int win);
GLWIN_API int glutGetWindow(void);
GLWIN_API void glutShareContext(int flag);
GLWIN_API void glutSetRootWindow(int index);

/* Callbacks. */
GLWIN_API void glutDisplayFunc(GlutDisplayFunc func);
GLWIN_API void glutReshapeFunc(GlutReshapeFunc func);
GLWIN_API void glutMouseFunc(GlutMouseFunc func);
GLWIN_API void glutWheelFunc(GlutWheelFunc func);
GLWIN_API void glutMotionFunc(GlutMotionFunc func);
GLWIN_API void glutPassiveMotionFunc(GlutPassiveMotionFunc func);
GLWIN_API void glutEntryFunc(GlutEntryFunc func);
GLWIN_API void glutWindowStatusFunc(GlutWindowStatusFunc func);
GLWIN_API void glutVisibilityFunc(GlutVisibilityFunc func);
GLWIN_API void glutIdleFunc(GlutIdleFunc func);
GLWIN_API void glutTimerFunc(unsigned int millis, GlutTimerFunc func, int value);

/* Redisplay, main loop, cursor, errors. */
GLWIN_API void glutPostRedisplay(void);
GLWIN_API void glutPostWindowRedisplay(int win);
GLWIN_API void glutMainLoop(void);
GLWIN_API void glutSetCursor(int cursor);
GLWIN_API void glutReportErrors(void);

/* Game mode. */
GLWIN_API void glutGameModeString(const char *string);
GLWIN_API int glutEnterGameMode(void);
GLWIN_API void glutLeaveGameMode(void);
GLWIN_API int glutGameModeGet(GLenum query);

#ifdef __cplusplus
}
#endif

#endif
