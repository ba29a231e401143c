// How the pointer steers the view: dragging with the left button turns the globe, the wheel moves
// the camera nearer (away from the user) or farther.
#ifndef DEMOS_VIEWCONTROL_H
#define DEMOS_VIEWCONTROL_H

class ViewControl
{
public:
    ViewControl(double distance, double nearest, double farthest);

    void Button(int button, int state, int x, int y);
    void Drag(int x, int y);
    // The layer's wheel word: signed distance in the high 16 bits, 120 per notch.
    void Wheel(unsigned int word);

    bool Dragging() const { return m_dragging; }
    // Turn about the axis added by dragging, in degrees.
    double Yaw() const { return m_yaw; }
    // Tilt toward or away from the viewer, in degrees, kept within +-80.
    double Pitch() const { return m_pitch; }
    double Distance() const { return m_distance; }

private:
    double m_distance;
    double m_nearest;
    double m_farthest;
    double m_yaw = 0.0;
    double m_pitch = 15.0;
    bool m_dragging = false;
    int m_lastX = 0;
    int m_lastY = 0;
};

#endif
