// For processors without a line scorer of their own here, and builds with
// SIMD turned off.
#include "line_scorer.h"

std::vector<NamedLineScorer> lineScorers() { return {kPlainLineScorer}; }
