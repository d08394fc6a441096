// For processors without a line scorer here, and builds with SIMD turned off:
// every line takes the word-by-word path.
#include "line_scorer.h"

std::vector<NamedLineScorer> lineScorers() { return {}; }
