#include "RegisterValues.h"

RegisterValues::RegisterValues(const RegisterValues& other)
{
    Assign(other);
}

RegisterValues& RegisterValues::operator=(const RegisterValues& other)
{
    if (&other != this)
        Assign(other);
    return *this;
}

RegisterValues::~RegisterValues() = default;

uint32_t RegisterValues::GetEax() const { return m_eax; }
void RegisterValues::SetEax(uint32_t value) { m_eax = value; }
uint32_t RegisterValues::GetEbx() const { return m_ebx; }
void RegisterValues::SetEbx(uint32_t value) { m_ebx = value; }
uint32_t RegisterValues::GetEcx() const { return m_ecx; }
void RegisterValues::SetEcx(uint32_t value) { m_ecx = value; }
uint32_t RegisterValues::GetEdx() const { return m_edx; }
void RegisterValues::SetEdx(uint32_t value) { m_edx = value; }

void RegisterValues::Assign(const RegisterValues& other)
{
    SetEax(other.GetEax());
    SetEbx(other.GetEbx());
    SetEcx(other.GetEcx());
    SetEdx(other.GetEdx());
}
