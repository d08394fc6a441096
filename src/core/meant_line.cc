#include "meant_line.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "contest_format.h"
#include "unicode_text.h"

namespace {

// Characters of UTF-8 that stand for an ASCII one in a typed number.
struct TypedAs {
  std::string_view utf8;
  char ascii;  // '\0': the character stands for nothing
};
constexpr TypedAs kTypedAs[] = {
    {"\xE2\x88\x92", '-'},   // minus sign
    {"\xE2\x80\x90", '-'},   // hyphen
    {"\xE2\x80\x91", '-'},   // non-breaking hyphen
    {"\xE2\x80\x92", '-'},   // figure dash
    {"\xE2\x80\x93", '-'},   // en dash
    {"\xE2\x80\x94", '-'},   // em dash
    {"\xEF\xB9\xA3", '-'},   // small hyphen-minus
    {"\xEF\xBC\x8D", '-'},   // full-width hyphen-minus
    {"\xEF\xBC\x8B", '+'},   // full-width plus
    {"\xEF\xBC\x8E", '.'},   // full-width full stop
    {"\xE2\x80\x8B", '\0'},  // zero-width space
    {"\xE2\x80\x8C", '\0'},  // zero-width non-joiner
    {"\xE2\x80\x8D", '\0'},  // zero-width joiner
    {"\xE2\x81\xA0", '\0'},  // word joiner
    {"\xEF\xBB\xBF", '\0'},  // byte order mark
    {"\xC2\xAD", '\0'},      // soft hyphen
};

// `word` with the characters above, and full-width digits, as ASCII; "" if
// it holds any other that is not ASCII, or one that stands for nothing
// between two that stand for something (a zero-width space may part two
// numbers).
std::string asAscii(std::string_view word) {
  std::string ascii;
  bool nothingBetween = false;
  for (std::size_t at = 0; at < word.size();) {
    if (nothingBetween) return "";
    if (static_cast<unsigned char>(word[at]) < 0x80) {
      ascii += word[at++];
      continue;
    }
    const std::string_view rest = word.substr(at);
    if (rest.size() >= 3 && rest.substr(0, 2) == "\xEF\xBC" &&
        static_cast<unsigned char>(rest[2]) >= 0x90 &&
        static_cast<unsigned char>(rest[2]) <= 0x99) {
      ascii += static_cast<char>('0' + (static_cast<unsigned char>(rest[2]) - 0x90));
      at += 3;
      continue;
    }
    const auto typed =
        std::find_if(std::begin(kTypedAs), std::end(kTypedAs),
                     [&](const TypedAs& t) { return rest.substr(0, t.utf8.size()) == t.utf8; });
    if (typed == std::end(kTypedAs)) return "";
    at += typed->utf8.size();
    if (typed->ascii != '\0') {
      ascii += typed->ascii;
    } else if (!ascii.empty()) {
      // Nothing more may follow, but more of the same.
      while (at < word.size() && word.substr(at, typed->utf8.size()) == typed->utf8) {
        at += typed->utf8.size();
      }
      nothingBetween = at < word.size();
    }
  }
  return ascii;
}

std::string lowerCase(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool holdsLetter(std::string_view word) {
  return std::any_of(word.begin(), word.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string numberMeant(std::string_view word) {
  if (isDecimalNumber(word)) return std::string(word);
  std::string typed = asAscii(word);
  if (typed.empty()) return "";
  // The letters that look like digits, where digits are typed around them or
  // a score is a single one of them.
  const bool amongDigits = std::any_of(typed.begin(), typed.end(), isDigit) || typed == "O" ||
                           typed == "o" || typed == "l";
  if (amongDigits) {
    for (char& c : typed) {
      if (c == 'O' || c == 'o') c = '0';
      if (c == 'l') c = '1';
    }
  }
  // A doubled point; a single comma between digits, a decimal comma.
  std::string mended;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '.' && i > 0 && typed[i - 1] == '.') continue;
    mended += typed[i];
  }
  const std::size_t comma = mended.find(',');
  if (comma != std::string::npos && mended.find(',', comma + 1) == std::string::npos &&
      mended.find('.') == std::string::npos && comma > 0 && isDigit(mended[comma - 1]) &&
      comma + 1 < mended.size() && isDigit(mended[comma + 1])) {
    mended[comma] = '.';
  }
  return isDecimalNumber(mended) ? mended : "";
}

namespace {

// `number`, a decimal number of digits and a point, over 10: the point one
// place to the left, "85" as "8.5", "70" as "7", "5" as "0.5".
std::string tenthOf(std::string number) {
  std::size_t point = number.find('.');
  if (point == std::string::npos) point = number.size();
  number.erase(point, point < number.size() ? 1 : 0);
  if (point == 1) {
    number.insert(0, "0");
    ++point;
  }
  number.insert(point - 1, ".");
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  const std::size_t lead = number.find_first_not_of('0');
  if (lead > 0 && lead != std::string::npos && number[lead] != '.') number.erase(0, lead);
  return number;
}

bool isPlainDecimal(std::string_view word) {
  return !word.empty() && isDecimalNumber(word) && isDigit(word[0]);
}

}  // namespace

std::string tenthOfOutOf100(std::string_view word) {
  if (!isPlainDecimal(word)) return "";
  double value = 0;
  if (!parseDecimal(word, value) || value <= 10 || value > 100) return "";
  return tenthOf(std::string(word));
}

std::string scoreMeant(std::string_view word) {
  std::string number = numberMeant(word);
  if (!number.empty()) return number;
  if (word.size() > 1 && word.back() == '%') {
    const std::string percent = numberMeant(word.substr(0, word.size() - 1));
    return isPlainDecimal(percent) ? tenthOf(percent) : "";
  }
  const std::size_t slash = word.find('/');
  if (slash != std::string_view::npos) {
    std::string mark = numberMeant(word.substr(0, slash));
    const std::string_view outOf = word.substr(slash + 1);
    if (!isPlainDecimal(mark)) return "";
    if (outOf == "10") return mark;
    if (outOf == "100") return tenthOf(mark);
    return "";
  }
  static constexpr std::string_view kWords[] = {"zero", "one",   "two",   "three", "four", "five",
                                                "six",  "seven", "eight", "nine",  "ten"};
  const std::string lower = lowerCase(word);
  for (std::size_t i = 0; i < std::size(kWords); ++i) {
    if (lower == kWords[i]) return std::to_string(i);
  }
  return "";
}

bool isSpreadsheetError(std::string_view word) {
  static constexpr std::string_view kErrors[] = {"#value!", "#div/0!", "#n/a",  "#ref!",
                                                 "#name?",  "#num!",   "#null!"};
  const std::string lower = lowerCase(word);
  return std::find(std::begin(kErrors), std::end(kErrors), lower) != std::end(kErrors);
}

bool isTotalsWord(std::string_view word) {
  std::string lower = lowerCase(word);
  if (!lower.empty() && lower.back() == ':') lower.pop_back();
  static constexpr std::string_view kTotals[] = {"total",    "totals", "sum",   "sums", "average",
                                                 "averages", "mean",   "means", "avg"};
  return std::find(std::begin(kTotals), std::end(kTotals), lower) != std::end(kTotals);
}

namespace {

// The runs of `text` between the bytes that `separates` picks.
template <typename Separates>
std::vector<std::string> splitAt(std::string_view text, Separates separates) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at < text.size();) {
    while (at < text.size() && separates(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !separates(text[end])) ++end;
    if (end > at) parts.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return parts;
}

}  // namespace

std::vector<std::string> wordsOf(std::string_view line) { return splitAt(line, isWhitespace); }

namespace {

// The numbers of `word` where slashes part them ("8/7.5/9"), two or more;
// none for a mark out of 10 or 100 ("8.5/10"), which scoreMeant() reads.
std::vector<std::string> slashParts(std::string_view word) {
  if (word.find('/') == std::string_view::npos || !scoreMeant(word).empty()) return {};
  std::vector<std::string> parts;
  for (const std::string& part : splitAt(word, [](char c) { return c == '/'; })) {
    if (numberMeant(part).empty()) return {};
    parts.push_back(part);
  }
  return parts.size() >= 2 && word.front() != '/' && word.back() != '/'
             ? parts
             : std::vector<std::string>{};
}

}  // namespace

std::vector<std::string> looseFields(std::string_view line) {
  return splitAt(withOrdinarySpaces(line),
                 [](char c) { return c == ',' || c == ';' || c == '"' || isWhitespace(c); });
}

bool areColumnTitles(const std::vector<std::string>& words) {
  if (words.size() < 3 || isDecimalNumber(words[0])) return false;
  int titles = 0, judge = 0;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (isDecimalNumber(words[i])) {
      if (words[i] != std::to_string(++judge)) return false;
    } else if (holdsLetter(words[i]) && numberMeant(words[i]).empty()) {
      ++titles;
    }
  }
  return titles >= 2;
}

namespace {

// True for the words that say a count around its number: "Count 5",
// "(5 contestants)", "n=3", "5 in all".
bool isCountWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      "count",   "contestants", "contestant",  "entries", "entrants", "participants",
      "players", "competitors", "competitor",  "n",       "in",       "all",
      "number",  "of",          "no",          "nr",      "total",    "people",
      "judged",  "scored",      "participant", "teams",   "entry",    "names"};
  const std::string lower = lowerCase(word);
  return std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords);
}

}  // namespace

std::string countStated(std::string_view line) {
  // Its words, without the marks around a count: brackets, =, :, #.
  std::vector<std::string> words;
  for (std::string word : wordsOf(line)) {
    for (std::size_t at; (at = word.find_first_of("()[]=:#.,")) != std::string::npos;) {
      // "n=3" is two words.
      const std::string before = word.substr(0, at);
      if (!before.empty()) words.push_back(before);
      word.erase(0, at + 1);
    }
    if (!word.empty()) words.push_back(word);
  }
  std::string number;
  for (const std::string& word : words) {
    if (std::all_of(word.begin(), word.end(), isDigit)) {
      if (!number.empty()) return "";
      number = word;
    } else if (!isCountWord(word)) {
      return "";
    }
  }
  return words.size() >= 2 ? number : "";
}

int contestantsMeant(std::string_view line) {
  const std::vector<std::string> fields = looseFields(line);
  if (fields.empty() || isTotalsWord(fields[0]) || isSpreadsheetError(fields[0]) ||
      areColumnTitles(fields) || !countStated(line).empty()) {
    return 0;
  }
  // An e-mail's header line, pasted in with the contest.
  static constexpr std::string_view kMailHeaders[] = {
      "from:", "sent:",     "to:",  "cc:", "bcc:",     "subject:",
      "date:", "reply-to:", "von:", "an:", "betreff:", "gesendet:"};
  if (std::find(std::begin(kMailHeaders), std::end(kMailHeaders), lowerCase(fields[0])) !=
      std::end(kMailHeaders)) {
    return 0;
  }
  // A title with a year, "Corvanta 2026 final": its one number a year after a word.
  if (fields.size() >= 2 && std::any_of(fields.begin() + 1, fields.end(), [](const std::string& f) {
        return f.size() == 4 && std::all_of(f.begin(), f.end(), isDigit) &&
               (f.compare(0, 2, "19") == 0 || f.compare(0, 2, "20") == 0);
      })) {
    int numbers = 0;
    for (const std::string& field : fields) numbers += numberMeant(field).empty() ? 0 : 1;
    if (numbers == 1) return 0;
  }
  // A heading with a number, as "Contestants: 3".
  if (fields.size() >= 2 && fields[fields.size() - 2].back() == ':' &&
      std::all_of(fields.back().begin(), fields.back().end(), isDigit)) {
    return 0;
  }
  // A name starts a contestant where it comes first, or after a whole
  // contestant's scores (a word among fewer is a slip in a score).
  int names = 0, numbers = 0, scores = 0;
  bool inName = false;
  for (const std::string& part : fields) {
    // Scores parted by slashes count each.
    const std::vector<std::string> parts = slashParts(part);
    for (const std::string& field : parts.empty() ? std::vector<std::string>{part} : parts) {
      // A score in another notation counts; a number in words, "one", may be
      // a word of a line that is no contestant's.
      if (!scoreMeant(field).empty() && std::any_of(field.begin(), field.end(), isDigit)) {
        ++numbers;
        if (inName && (names == 0 || scores >= static_cast<int>(kScoresPerContestant))) {
          ++names;
          scores = 0;
        }
        ++scores;
        inName = false;
      } else if (!isSpreadsheetError(field) && field != "/") {
        inName = true;
      }
    }
  }
  if (numbers == 0) return 0;
  if (names > 0) return names;
  return static_cast<int>(fields.size() / (kScoresPerContestant + 1));
}

bool isRowOfNoContestant(std::string_view word) {
  return looseFields(word).size() >= 3 && contestantsMeant(word) == 0;
}

namespace {

// The words that label a name: "Name: Ruth", "Name=Pia".
bool isNameLabel(std::string_view word) {
  static constexpr std::string_view kLabels[] = {"name",       "contestant", "participant",
                                                 "competitor", "player",     "entrant"};
  const std::string lower = lowerCase(word);
  return std::find(std::begin(kLabels), std::end(kLabels), lower) != std::end(kLabels);
}

// The length of the list number that `word` starts with ("1.", "12)",
// "#3", "(4)"), or 0; `alone` where the word is nothing else.
std::size_t listNumberAt(std::string_view word, bool alone) {
  std::size_t at = 0;
  const bool open = !word.empty() && word[0] == '(';
  if (open || (!word.empty() && word[0] == '#')) ++at;
  const std::size_t digits = at;
  while (at < word.size() && isDigit(word[at])) ++at;
  if (at == digits || at - digits > 4) return 0;
  if (at < word.size() && (word[at] == '.' || word[at] == ')' || word[at] == ':')) {
    if (open && word[at] != ')') return 0;
    ++at;
  } else if (open || word[0] != '#') {
    return 0;  // "12Ann" may be a name, "12" a count; "#12Ann", "12.Ann" are numbered
  }
  return alone && at != word.size() ? 0 : at;
}

bool isDash(std::string_view word) {
  return word == "-" || word == "\xE2\x80\x93" || word == "\xE2\x80\x94";
}

}  // namespace

NameDecoration decorationOf(std::string_view name) {
  NameDecoration found;
  auto take = [&](NameDecoration::Kind kind, std::string_view bare, std::string_view dropped) {
    if (bare.empty() || !holdsLetter(bare)) return found;
    found.kind = kind;
    found.bare.assign(bare);
    found.dropped.assign(dropped);
    return found;
  };
  if (const std::size_t number = listNumberAt(name, false)) {
    return take(NameDecoration::Kind::kListNumber, name.substr(number), name.substr(0, number));
  }
  const std::size_t mark = name.find_first_of(":=");
  if (mark != std::string_view::npos && mark > 0 && mark + 1 < name.size() &&
      isNameLabel(name.substr(0, mark))) {
    return take(NameDecoration::Kind::kLabel, name.substr(mark + 1), name.substr(0, mark + 1));
  }
  if (name.size() > 1 && name.back() == ':' && name.find(':') == name.size() - 1) {
    return take(NameDecoration::Kind::kLabel, name.substr(0, name.size() - 1), ":");
  }
  // Quotes around the whole name, of one kind or a pair.
  static constexpr std::string_view kOpen[] = {"'",
                                               "`",
                                               "\"",
                                               "\xE2\x80\x98",
                                               "\xE2\x80\x99",
                                               "\xE2\x80\x9A",
                                               "\xE2\x80\x9B",
                                               "\xE2\x80\x9C",
                                               "\xE2\x80\x9D",
                                               "\xE2\x80\x9E",
                                               "\xE2\x80\x9F",
                                               "\xC2\xAB",
                                               "\xC2\xBB",
                                               "\xE2\x80\xB9",
                                               "\xE2\x80\xBA"};
  for (std::string_view open : kOpen) {
    if (name.substr(0, open.size()) != open) continue;
    for (std::string_view close : kOpen) {
      if (name.size() >= open.size() + close.size() + 1 &&
          name.substr(name.size() - close.size()) == close) {
        const std::string_view inner =
            name.substr(open.size(), name.size() - open.size() - close.size());
        return take(NameDecoration::Kind::kQuotes, inner, std::string(open) + std::string(close));
      }
    }
  }
  return found;
}

MendedLine mendedLine(std::string_view line) {
  MendedLine mended;
  const std::string spaced = withOrdinarySpaces(line);
  mended.noBreakSpace = spaced != line;
  std::vector<std::string> words = wordsOf(spaced);
  // Scores parted by slashes ("8/7.5/9/6/5", "8 / 7.5 / 9"): a word each.
  {
    std::vector<std::string> parted;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::vector<std::string> parts =
          i == 0 ? std::vector<std::string>{} : slashParts(words[i]);
      if (!parts.empty()) {
        parted.insert(parted.end(), parts.begin(), parts.end());
        mended.slashes = true;
      } else if (i > 0 && words[i] == "/" && i + 1 < words.size() && !parted.empty() &&
                 !numberMeant(parted.back()).empty() && !numberMeant(words[i + 1]).empty()) {
        mended.slashes = true;
      } else {
        parted.push_back(words[i]);
      }
    }
    words = std::move(parted);
  }
  // The name: the words before the first number, quotes left out.
  std::size_t first = 0;
  while (first < words.size() && (first == 0 || scoreMeant(words[first]).empty())) ++first;
  // A list number ("1.", "1)", "#1", "1 -") or a label ("Name:") before the
  // name's words, which the organiser typed and did not mean as a name.
  std::size_t start = 0;
  if (first >= 2) {
    const bool number =
        listNumberAt(words[0], true) != 0 ||
        (std::all_of(words[0].begin(), words[0].end(), isDigit) && first >= 3 && isDash(words[1]));
    const bool label = !number && words[0].size() > 1 &&
                       (words[0].back() == ':' || words[0].back() == '=') && holdsLetter(words[0]);
    if (number || label) {
      start = number && isDash(words[1]) ? 2 : 1;
      for (std::size_t i = 0; i < start; ++i) {
        mended.decoration.dropped += (i == 0 ? "" : " ") + words[i];
      }
      mended.decoration.kind =
          number ? NameDecoration::Kind::kListNumber : NameDecoration::Kind::kLabel;
    }
  } else if (first == 1) {
    const NameDecoration attached = decorationOf(words[0]);
    if (attached.kind == NameDecoration::Kind::kListNumber ||
        attached.kind == NameDecoration::Kind::kLabel) {
      mended.decoration = attached;
      words[0] = attached.bare;
    } else if (attached.kind == NameDecoration::Kind::kQuotes) {
      words[0] = attached.bare;  // quotes of any kind, a pair or one twice
      mended.quotes = true;
    }
  }
  std::string name;
  for (std::size_t i = start; i < first; ++i) {
    std::string word = words[i];
    // An apostrophe within a word (O'Neil) is the name's own.
    auto leaveOut = [&](std::string_view quote, bool apostrophe) {
      for (std::size_t at; (at = word.find(quote)) != std::string::npos;) {
        if (apostrophe && at > 0 && at + quote.size() < word.size()) break;
        word.erase(at, quote.size());
        mended.quotes = true;
      }
    };
    leaveOut("\"", false);
    for (std::string_view quote : kDoubleQuoteMarks) leaveOut(quote, false);
    leaveOut("'", true);
    leaveOut(kSingleQuoteMarks[0], false);
    leaveOut(kSingleQuoteMarks[1], true);
    if (word.empty()) continue;
    // A name's other words are words, not a number typed wrong ("7.5.5").
    if (i > start && std::any_of(word.begin(), word.end(), isDigit)) return {};
    if (!name.empty()) {
      name += '_';
      mended.joinedName = true;
    }
    name += word;
  }
  if (name.empty()) return {};
  std::vector<double> values;
  std::vector<std::string> scores;
  for (std::size_t i = first; i < words.size(); ++i) {
    const std::string meant = scoreMeant(words[i]);
    if (meant.empty()) return {};
    if (meant != words[i]) mended.numbers.emplace_back(words[i], meant);
    scores.push_back(meant);
    double value = 0;
    parseDecimal(meant, value);
    values.push_back(value);
  }
  // A column of totals or means after the scores.
  if (scores.size() == kScoresPerContestant + 1) {
    double sum = 0;
    for (std::size_t i = 0; i < kScoresPerContestant; ++i) sum += values[i];
    const double last = values.back();
    const double mean = sum / kScoresPerContestant;
    if (std::fabs(last - sum) < 0.005 || std::fabs(last - mean) < 0.005 ||
        std::fabs(last - (sum - *std::min_element(values.begin(), values.end() - 1) -
                          *std::max_element(values.begin(), values.end() - 1)) /
                             (kScoresPerContestant - 2)) < 0.005) {
      mended.total = scores.back();
      scores.pop_back();
    }
  }
  if (scores.size() != kScoresPerContestant) return {};
  if (mended.decoration.kind != NameDecoration::Kind::kNone) mended.decoration.bare = name;
  mended.text = name;
  for (const std::string& score : scores) mended.text += " " + score;
  return mended;
}

bool looksLikeCsv(const std::string& word) {
  if (word.find_first_of(",;") == std::string::npos) return false;
  if (word.find_first_not_of(",;") == std::string::npos) return true;  // separators alone
  const std::vector<std::string> fields = looseFields(word);
  return std::any_of(fields.begin(), fields.end(),
                     [](const std::string& field) { return isDecimalNumber(field); });
}
