# The same scoring as contest-scorer, for a contest with one contestant a line:
# drop one lowest and one highest of five scores, average the other three.
NR == 1 { count = $1; next }
NR > count + 1 { exit }
{
  total = 0
  for (i = 2; i <= 6; i++) {
    s[i] = $i + 0
    if (s[i] < 0 || s[i] > 10) s[i] = 0
  }
  total = s[2] + s[3] + s[4] + s[5] + s[6]
  low = s[2]; high = s[2]
  for (i = 3; i <= 6; i++) {
    if (low > s[i]) low = s[i]
    if (s[i] > high) high = s[i]
  }
  total -= low
  total -= high
  printf "%s %.2f\n", $1, total / 3.0
}
