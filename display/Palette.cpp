/*
 * Turns colour numbers into opaque RGB values by constant table lookup.
 */
#include "Palette.h"

#include <array>

QRgb paletteRgb(int n)
{
    static constexpr std::array<QRgb, 16> table = {
        0xFF000000, 0xFF000080, 0xFF008000, 0xFF008080, 0xFF800000, 0xFF800080,
        0xFF808000, 0xFFC0C0C0, 0xFF808080, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF,
        0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
    };
    // Masking keeps any int in range: 17 reads entry 1, -1 entry 15.
    return table[static_cast<unsigned>(n) & 15u];
}
