#pragma once

#include <array>
#include <string_view>

namespace framberg {

// Keys as the keyboard buffer holds them: one character, or character 0 followed by the key's
// scan code. Every host, the key scripts and the screens use these.
inline constexpr std::string_view kKeySpace = " ";
inline constexpr std::string_view kKeyEnter = "\r";
inline constexpr std::string_view kKeyEscape = "\x1b";
inline constexpr std::string_view kKeyBackspace = "\b";
inline constexpr std::string_view kKeyTab = "\t";
inline constexpr std::string_view kKeyCtrlC = "\x03";
inline constexpr std::string_view kKeyUp{"\0\x48", 2};     // scan code 72
inline constexpr std::string_view kKeyDown{"\0\x50", 2};   // 80
inline constexpr std::string_view kKeyLeft{"\0\x4B", 2};   // 75
inline constexpr std::string_view kKeyRight{"\0\x4D", 2};  // 77
// F1 to F10 are scan codes 59 to 68, F11 and F12 133 and 134.
inline constexpr std::array<std::string_view, 12> FunctionKeyTable{{
    {"\0\x3B", 2},
    {"\0\x3C", 2},
    {"\0\x3D", 2},
    {"\0\x3E", 2},
    {"\0\x3F", 2},
    {"\0\x40", 2},
    {"\0\x41", 2},
    {"\0\x42", 2},
    {"\0\x43", 2},
    {"\0\x44", 2},
    {"\0\x85", 2},
    {"\0\x86", 2},
}};

struct NamedKey {
  std::string_view name;
  std::string_view key;
};

// The keys that are not printable characters, by the names the key scripts give them.
inline constexpr std::array<NamedKey, 22> NamedKeyTable{{
    {"SPACE", kKeySpace},
    {"ENTER", kKeyEnter},
    {"ESC", kKeyEscape},
    {"BACKSPACE", kKeyBackspace},
    {"TAB", kKeyTab},
    {"CTRL-C", kKeyCtrlC},
    {"UP", kKeyUp},
    {"DOWN", kKeyDown},
    {"LEFT", kKeyLeft},
    {"RIGHT", kKeyRight},
    {"F1", FunctionKeyTable[0]},
    {"F2", FunctionKeyTable[1]},
    {"F3", FunctionKeyTable[2]},
    {"F4", FunctionKeyTable[3]},
    {"F5", FunctionKeyTable[4]},
    {"F6", FunctionKeyTable[5]},
    {"F7", FunctionKeyTable[6]},
    {"F8", FunctionKeyTable[7]},
    {"F9", FunctionKeyTable[8]},
    {"F10", FunctionKeyTable[9]},
    {"F11", FunctionKeyTable[10]},
    {"F12", FunctionKeyTable[11]},
}};

}  // namespace framberg
