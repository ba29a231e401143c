#include "KeyboardInfo.h"

#include "InputSource.h"

KeyboardInfo::KeyboardInfo(const SysInfoSources& sources) : m_sources(sources.Completed())
{
    Refresh();
}

KeyboardInfo::~KeyboardInfo() = default;

void KeyboardInfo::Refresh()
{
    // Settings that cannot be read keep their values.
    KeyboardFacts facts;
    facts.repeatSpeed = m_repeatSpeed;
    facts.repeatDelay = m_repeatDelay;
    if (!m_sources.input->QueryKeyboard(facts))
        return;
    m_repeatSpeed = facts.repeatSpeed;
    m_repeatDelay = facts.repeatDelay;
}

int32_t KeyboardInfo::GetRepeatSpeed() const { return m_repeatSpeed; }
int32_t KeyboardInfo::GetRepeatDelay() const { return m_repeatDelay; }

void KeyboardInfo::Assign(const KeyboardInfo& other)
{
    m_repeatSpeed = other.m_repeatSpeed;
    m_repeatDelay = other.m_repeatDelay;
}
