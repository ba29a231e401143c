#pragma once

#include <cstdint>

// The four result registers of one CPUID leaf.
class RegisterValues {
public:
    RegisterValues() = default;
    RegisterValues(const RegisterValues& other);
    RegisterValues& operator=(const RegisterValues& other);

    virtual ~RegisterValues();
    virtual uint32_t GetEax() const;
    virtual void SetEax(uint32_t value);
    virtual uint32_t GetEbx() const;
    virtual void SetEbx(uint32_t value);
    virtual uint32_t GetEcx() const;
    virtual void SetEcx(uint32_t value);
    virtual uint32_t GetEdx() const;
    virtual void SetEdx(uint32_t value);
    virtual void Assign(const RegisterValues& other);

private:
    uint32_t m_eax = 0;
    uint32_t m_ebx = 0;
    uint32_t m_ecx = 0;
    uint32_t m_edx = 0;
};
