// A unit sphere as triangle strips with normals and longitude/latitude texture coordinates.
#ifndef DEMOS_SPHERE_H
#define DEMOS_SPHERE_H

#include <vector>

class Sphere
{
public:
    Sphere(int slices, int stacks);

    // Draws with the current matrices and material; the north pole is +y, longitude 0 faces +z.
    void Draw() const;

private:
    int m_slices;
    int m_stacks;
    // Per vertex: position (= normal) x, y, z and texture s, t.
    std::vector<float> m_vertices;
};

#endif
