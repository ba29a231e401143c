#include "MouseInfo.h"

#include "InputSource.h"

MouseInfo::MouseInfo(const SysInfoSources& sources) : m_sources(sources.Completed())
{
    Refresh();
}

MouseInfo::~MouseInfo() = default;

void MouseInfo::Refresh()
{
    MouseFacts facts;
    m_sources.input->QueryMouse(facts);
    m_present = facts.present;
    if (m_present) {
        m_buttonsSwapped = facts.buttonsSwapped;
        m_firstThreshold = facts.firstThreshold;
        m_secondThreshold = facts.secondThreshold;
        m_acceleration = facts.acceleration;
    } else {
        m_buttonsSwapped = false;
        m_firstThreshold = m_secondThreshold = m_acceleration = 0;
    }
}

bool MouseInfo::IsMousePresent() const { return m_present; }
bool MouseInfo::AreButtonsSwapped() const { return m_buttonsSwapped; }
int32_t MouseInfo::GetFirstThreshold() const { return m_firstThreshold; }
int32_t MouseInfo::GetSecondThreshold() const { return m_secondThreshold; }
int32_t MouseInfo::GetAcceleration() const { return m_acceleration; }

void MouseInfo::Assign(const MouseInfo& other)
{
    m_present = other.m_present;
    m_buttonsSwapped = other.m_buttonsSwapped;
    m_firstThreshold = other.m_firstThreshold;
    m_secondThreshold = other.m_secondThreshold;
    m_acceleration = other.m_acceleration;
}
