// The scoring done the plain way, with iostreams, for bench.py to compare
// with: the same rules and the same results.dat for a well-formed contest.
#include <algorithm>
#include <fstream>
#include <iomanip>
#include <string>

int main() {
  std::ifstream in("corvanta.dat");
  std::ofstream out("results.plain");
  int count = 0;
  in >> count;
  out << std::fixed << std::setprecision(2);
  for (int i = 0; i < count; ++i) {
    std::string name;
    double s[5];
    in >> name;
    for (double& score : s) {
      in >> score;
      if (score < 0 || score > 10) score = 0;
    }
    double total = s[0] + s[1] + s[2] + s[3] + s[4];
    total -= *std::min_element(s, s + 5);
    total -= *std::max_element(s, s + 5);
    out << name << ' ' << total / 3.0 << '\n';
  }
  return out ? 0 : 1;
}
