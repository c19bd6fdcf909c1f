#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace framberg {

// What makes a file's name fresh beside its folder's others: letters and digits drawn at random
// (from the system's randomness, else the clock, the process and a count), at most
// kMostFreshLetters of them.
inline constexpr std::size_t kMostFreshLetters = 8;
inline constexpr std::string_view kFreshLetters =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
std::string random_letters(std::size_t count);

// The folder part of a path with its final slash, or nothing for a bare name: what goes before an
// entry's name to put it beside this one.
std::string prefix_of(const std::string& path);

}  // namespace framberg
