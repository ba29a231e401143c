#include "Sphere.h"

#include <cmath>

#include <GL/gl.h>

namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr int Stride = 5;
} // namespace

Sphere::Sphere(int slices, int stacks) : m_slices(slices), m_stacks(stacks)
{
    // One strip per band between two latitudes; the seam column is repeated so the map wraps.
    m_vertices.reserve(static_cast<std::size_t>(stacks) * (slices + 1) * 2 * Stride);
    for (int stack = 0; stack < stacks; ++stack)
    {
        for (int slice = 0; slice <= slices; ++slice)
        {
            for (int edge = 0; edge < 2; ++edge)
            {
                const double t = static_cast<double>(stack + edge) / stacks;
                const double latitude = Pi / 2 - t * Pi;
                const double s = static_cast<double>(slice) / slices;
                const double longitude = -Pi + s * 2 * Pi;
                m_vertices.push_back(static_cast<float>(std::cos(latitude) * std::sin(longitude)));
                m_vertices.push_back(static_cast<float>(std::sin(latitude)));
                m_vertices.push_back(static_cast<float>(std::cos(latitude) * std::cos(longitude)));
                m_vertices.push_back(static_cast<float>(s));
                m_vertices.push_back(static_cast<float>(t));
            }
        }
    }
}

void Sphere::Draw() const
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLsizei stride = Stride * sizeof(float);
    glVertexPointer(3, GL_FLOAT, stride, m_vertices.data());
    glNormalPointer(GL_FLOAT, stride, m_vertices.data());
    glTexCoordPointer(2, GL_FLOAT, stride, m_vertices.data() + 3);
    const int perStrip = (m_slices + 1) * 2;
    for (int stack = 0; stack < m_stacks; ++stack)
        glDrawArrays(GL_TRIANGLE_STRIP, stack * perStrip, perStrip);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
