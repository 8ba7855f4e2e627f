// The three start-up banner lines, kept scrambled in the program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/host.h"

namespace tevron {

// Plain character i (from 1) of a stored line of length L is
// (s[i] + T[i mod 10] - i - L) mod 256.
std::string UnscrambleText(const std::vector<std::uint8_t>& stored);

// The banner's plain lines, in order.
std::array<std::string, 3> BannerLines();

// The banner on the console: an empty line, the three lines (the third in
// light cyan), an empty line; later text is light grey.
void PrintBanner(Host& host);

}  // namespace tevron
