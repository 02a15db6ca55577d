#pragma once
#include <cstdint>

// Window styles of a column header (the low 16 bits of its style).
constexpr std::uint32_t HDS_BUTTONS = 0x0002;
constexpr std::uint32_t HDS_HOTTRACK = 0x0004;
constexpr std::uint32_t HDS_HIDDEN = 0x0008;
constexpr std::uint32_t HDS_DRAGDROP = 0x0040;
constexpr std::uint32_t HDS_FULLDRAG = 0x0080;
constexpr std::uint32_t HDS_FILTERBAR = 0x0100;
constexpr std::uint32_t HDS_FLAT = 0x0200;
constexpr std::uint32_t HDS_CHECKBOXES = 0x0400;
constexpr std::uint32_t HDS_NOSIZING = 0x0800;
constexpr std::uint32_t HDS_OVERFLOW = 0x1000;

// Format bits of one header item.
constexpr std::uint32_t HDF_CHECKBOX = 0x0040;
constexpr std::uint32_t HDF_CHECKED = 0x0080;
constexpr std::uint32_t HDF_FIXEDWIDTH = 0x0100;
constexpr std::uint32_t HDF_SORTDOWN = 0x0200;
constexpr std::uint32_t HDF_SORTUP = 0x0400;
constexpr std::uint32_t HDF_SPLITBUTTON = 0x1000000;

// Notifications of a column header to its list view.
constexpr int HDN_ITEMSTATEICONCLICK = -316;
constexpr int HDN_DROPDOWN = -318;
constexpr int HDN_ITEMCHANGINGW = -320;
constexpr int HDN_ITEMDBLCLICKW = -323;
