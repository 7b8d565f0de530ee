#pragma once
// A double's bits, for tests where a value must be exactly the one expected.

#include <bit>
#include <cstdint>

inline std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}
