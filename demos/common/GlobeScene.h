// The scene every demonstration program draws: a star field, the textured and lit globe of Mars, and
// optionally its two moons. Needs a current GL context from Setup on.
#ifndef DEMOS_GLOBESCENE_H
#define DEMOS_GLOBESCENE_H

#include <GL/gl.h>

#include "Sphere.h"

class MarsTexture;

class GlobeScene
{
public:
    explicit GlobeScene(const MarsTexture& texture);

    // GL state and the texture object; call once with the window's context current.
    void Setup();
    void Resize(int width, int height);

    // Clears, draws the stars and places the camera distance units from the planet's centre,
    // looking at it from pitch degrees above its equator.
    void Begin(double distance, double pitch);
    // Mars, turned spin degrees about its axis.
    void DrawMars(double spin);
    // A small irregular moon on a circular orbit in the equatorial plane; radii in Mars radii.
    void DrawMoon(double orbitRadius, double orbitDegrees, double radius);
    // Waits until the frame is on screen: the layer draws straight to the front buffer.
    void Finish();

private:
    void DrawStars();

    const MarsTexture& m_texture;
    Sphere m_planet;
    Sphere m_moon;
    GLuint m_textureName = 0;
    int m_width = 1;
    int m_height = 1;
};

#endif
