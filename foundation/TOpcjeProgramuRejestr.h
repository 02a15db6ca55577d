#pragma once
#include "platform/registry/TRegistry.h"

#include <QString>

#include <array>
#include <cstdint>

// The program's options store: the registry class with typed reads that
// refuse a value of another type and fall back to a default. Reads never
// raise; LastError tells why one failed (2 missing, 234 more data than fits,
// 1630 wrong type, 87 no type accepted).
class TOpcjeProgramuRejestr : public TRegistry {
public:
    // Type mask and flags of QueryTypedValue.
    static constexpr uint32_t RRF_RT_REG_NONE = 0x00000001;
    static constexpr uint32_t RRF_RT_REG_SZ = 0x00000002;
    static constexpr uint32_t RRF_RT_REG_EXPAND_SZ = 0x00000004;
    static constexpr uint32_t RRF_RT_REG_BINARY = 0x00000008;
    static constexpr uint32_t RRF_RT_REG_DWORD = 0x00000010;
    static constexpr uint32_t RRF_RT_REG_MULTI_SZ = 0x00000020;
    static constexpr uint32_t RRF_RT_REG_QWORD = 0x00000040;
    static constexpr uint32_t RRF_RT_ANY = 0x0000FFFF;
    static constexpr uint32_t RRF_NOEXPAND = 0x10000000;
    static constexpr uint32_t RRF_ZEROONFAILURE = 0x20000000;

    // The open key, or the root when no key is open.
    TRegKey CurrentHKey() const;

    // Reads a value of CurrentHKey whose type the flags accept into the buffer
    // (an empty name reads the key's default value). Texts come back ending
    // in NUL; an expandable text is expanded unless RRF_NOEXPAND is given.
    // The out parameters may be null.
    bool QueryTypedValue(const QString& name, void* buffer, uint32_t* byteCount, uint32_t flags, uint32_t* type,
        uint32_t bufferSize);

    // A REG_DWORD of 4 bytes; value is untouched on failure.
    bool TryReadInteger(const QString& name, int32_t& value);
    // A REG_BINARY or REG_QWORD of up to 8 bytes; a shorter value fills only
    // its own bytes.
    bool TryReadFloat(const QString& name, std::array<uint8_t, 8>& bytes);
    // A REG_SZ or REG_EXPAND_SZ, not expanded.
    bool TryReadString(const QString& name, QString& text);

    int32_t ReadIntegerDef(const QString& name, int32_t def);
    bool ReadBoolDef(const QString& name, bool def);
    double ReadFloatDef(const QString& name, double def);
    QString ReadStringDef(const QString& name, const QString& def);

private:
    // Makes string data in the buffer end in NUL (two for REG_MULTI_SZ);
    // ERROR_MORE_DATA with the size needed when it does not fit.
    static int32_t TerminateString(uint8_t* buffer, uint32_t bufferSize, uint32_t type, uint32_t& byteCount);
    static int32_t ExpandString(uint8_t* buffer, uint32_t bufferSize, uint32_t& byteCount);
    static bool TypeAccepted(uint32_t type, uint32_t mask);
};
