#include "ViewControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glwin/glwin.h>

namespace
{
constexpr double DegreesPerPixel = 0.4;
constexpr double NotchFactor = 0.9;
constexpr int WheelDelta = 120;
} // namespace

ViewControl::ViewControl(double distance, double nearest, double farthest)
    : m_distance(distance), m_nearest(nearest), m_farthest(farthest)
{
}

void ViewControl::Button(int button, int state, int x, int y)
{
    if (button != GLUT_LEFT_BUTTON)
        return;
    m_dragging = state == GLUT_DOWN;
    m_lastX = x;
    m_lastY = y;
}

void ViewControl::Drag(int x, int y)
{
    if (!m_dragging)
        return;
    m_yaw = std::fmod(m_yaw + (x - m_lastX) * DegreesPerPixel, 360.0);
    m_pitch = std::clamp(m_pitch + (y - m_lastY) * DegreesPerPixel, -80.0, 80.0);
    m_lastX = x;
    m_lastY = y;
}

void ViewControl::Wheel(unsigned int word)
{
    const int distance = static_cast<std::int16_t>(static_cast<std::uint16_t>(word >> 16));
    const double notches = static_cast<double>(distance) / WheelDelta;
    m_distance = std::clamp(m_distance * std::pow(NotchFactor, notches), m_nearest, m_farthest);
}
