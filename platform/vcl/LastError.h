#pragma once
#include <cstdint>

// The calling thread's last error code, as system calls leave it.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t Code);

// Codes the program's own calls leave.
constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr std::uint32_t ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
