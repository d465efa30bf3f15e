#pragma once
// Block colours: a colour drawn uniformly from [minColors, maxColors), drawn again while it is one of
// the excluded colours. At most (colour count - 2) colours are ever excluded, so at least two stay
// possible: with a longer exclusion list the first draw is taken.
#include <vector>

namespace Tessary::Scripts::Items {

class ColorGenerator {
public:
    // minColors when the range is empty.
    static int GenColor(int minColors, int maxColors, const std::vector<int>& exceptColors = {});
};

} // namespace Tessary::Scripts::Items
