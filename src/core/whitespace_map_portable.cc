// For processors without SIMD mappers here, and builds with them turned off.
#include "whitespace_map.h"

std::vector<NamedWhitespaceMapper> whitespaceMappers() { return {{"plain", mapWhitespacePlain}}; }
