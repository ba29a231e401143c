#include "GlobeScene.h"

#include <cmath>

#include "MarsTexture.h"

namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr double FieldOfView = 40.0;
constexpr int StarCount = 160;

// Star positions in [0, 1)^2 and brightness, the same on every run.
float StarValue(int star, int component)
{
    unsigned h = static_cast<unsigned>(star) * 0x9e3779b9u + static_cast<unsigned>(component) * 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return (h & 0xffffu) / 65536.0f;
}
} // namespace

GlobeScene::GlobeScene(const MarsTexture& texture) : m_texture(texture), m_planet(64, 32), m_moon(16, 8)
{
}

void GlobeScene::Setup()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The moons are scaled unevenly, which would stretch their normals.
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);

    const GLfloat ambient[] = {0.08f, 0.07f, 0.07f, 1.0f};
    const GLfloat diffuse[] = {1.0f, 0.97f, 0.92f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHT0);

    glGenTextures(1, &m_textureName);
    glBindTexture(GL_TEXTURE_2D, m_textureName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, MarsTexture::MapWidth, MarsTexture::MapHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, m_texture.Pixels().data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void GlobeScene::Resize(int width, int height)
{
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double nearPlane = 0.5, farPlane = 100.0;
    const double top = nearPlane * std::tan(FieldOfView * Pi / 360.0);
    const double right = top * m_width / m_height;
    glFrustum(-right, right, -top, top, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
}

void GlobeScene::Begin(double distance, double pitch)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawStars();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Sunlight from the upper left, fixed relative to the viewer.
    const GLfloat sun[] = {-0.6f, 0.35f, 0.72f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glTranslated(0.0, 0.0, -distance);
    glRotated(pitch, 1.0, 0.0, 0.0);
}

void GlobeScene::DrawStars()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_POINTS);
    for (int star = 0; star < StarCount; ++star)
    {
        const float level = 0.25f + 0.6f * StarValue(star, 2);
        glColor3f(level, level, level * 1.05f);
        glVertex2f(StarValue(star, 0) * 2.0f - 1.0f, StarValue(star, 1) * 2.0f - 1.0f);
    }
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
}

void GlobeScene::DrawMars(double spin)
{
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_textureName);
    glPushMatrix();
    glRotated(spin, 0.0, 1.0, 0.0);
    m_planet.Draw();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

void GlobeScene::DrawMoon(double orbitRadius, double orbitDegrees, double radius)
{
    const GLfloat rock[] = {0.52f, 0.47f, 0.42f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rock);
    glEnable(GL_LIGHTING);
    glPushMatrix();
    glRotated(orbitDegrees, 0.0, 1.0, 0.0);
    glTranslated(orbitRadius, 0.0, 0.0);
    // Both moons are lumpy, longest along the line to the planet.
    glScaled(radius * 1.35, radius * 0.9, radius);
    m_moon.Draw();
    glPopMatrix();
}

void GlobeScene::Finish()
{
    glFinish();
}
