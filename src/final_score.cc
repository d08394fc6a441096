#include "final_score.h"

#include <cfloat>
#include <charconv>

double lowestOfFive(double score1, double score2, double score3, double score4, double score5) {
  double lowest = score1;
  for (double score : {score2, score3, score4, score5}) {
    if (lowest > score) lowest = score;
  }
  return lowest;
}

double highestOfFive(double score1, double score2, double score3, double score4, double score5) {
  double highest = score1;
  for (double score : {score2, score3, score4, score5}) {
    if (score > highest) highest = score;
  }
  return highest;
}

void writeFinalScore(std::ostream& outFile, std::string name, double score1, double score2,
                     double score3, double score4, double score5) {
  // The order of the operations is part of the result: floating-point
  // arithmetic is not associative.
  double total = score1 + score2 + score3 + score4 + score5;
  total -= lowestOfFive(score1, score2, score3, score4, score5);
  total -= highestOfFive(score1, score2, score3, score4, score5);
  total /= 3.0;

  // to_chars rounds the exact binary value as printf and std::fixed do, and
  // ignores the locale. The buffer holds any finite double in fixed notation.
  char line[DBL_MAX_10_EXP + 8];
  line[0] = ' ';
  char* end =
      std::to_chars(line + 1, line + sizeof line - 1, total, std::chars_format::fixed, 2).ptr;
  *end++ = '\n';
  outFile.write(name.data(), static_cast<std::streamsize>(name.size()));
  outFile.write(line, end - line);
}
