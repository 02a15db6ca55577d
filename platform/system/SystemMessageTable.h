#pragma once
#include <QString>
#include <cstdint>

// The system's English texts for the Win32 error codes the program's port,
// link and network layers report (the ports map errno to these codes).
namespace SystemMessageTable {

// The text of the code, each line ended by "\r\n" as the system's message
// table keeps it; a null QString when the table has no text for the code.
QString Text(std::uint32_t Code);

} // namespace SystemMessageTable
