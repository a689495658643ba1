#pragma once

// Tails' colours are dimmed in the night skin.
class ZQCTailUtility {
public:
    // 0.6 in the night skin, 1 in the others.
    static double textColorAlpha();
};
