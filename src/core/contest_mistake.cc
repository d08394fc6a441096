/*
 * Cuts a line or the following words out of the bytes a mistake's record holds, turning file
 * offsets into indexes by subtracting bytesStart and telling whole pieces from those the held
 * bytes cut short.
 */
#include "contest_mistake.h"

#include "text_chars.h"

std::string_view lineAround(const ContestMistake& mistake, std::int64_t offset, std::int64_t* start,
                            bool* whole) {
  const std::string_view bytes = mistake.bytes;
  std::size_t at = static_cast<std::size_t>(offset - mistake.bytesStart);
  if (at > bytes.size()) at = bytes.size();
  // An offset on a line end belongs to the line it closes: in "ab\ncd", offset 2 gives from 0 and
  // to 2, so "ab".
  std::size_t from = at;
  while (from > 0 && !isLineEnd(bytes[from - 1])) --from;
  std::size_t to = at;
  while (to < bytes.size() && !isLineEnd(bytes[to])) ++to;
  *whole = (from > 0 || mistake.bytesStart == 0) && (to < bytes.size() || mistake.bytesToEnd);
  *start = mistake.bytesStart + static_cast<std::int64_t>(from);
  return bytes.substr(from, to - from);
}

std::vector<std::string> wordsAfter(const ContestMistake& mistake, std::size_t most) {
  std::vector<std::string> words;
  const std::string_view bytes = mistake.bytes;
  std::size_t at =
      static_cast<std::size_t>(mistake.offset - mistake.bytesStart) + mistake.word.size();
  while (words.size() < most) {
    while (at < bytes.size() && isWhitespace(bytes[at])) ++at;
    std::size_t end = at;
    while (end < bytes.size() && !isWhitespace(bytes[end])) ++end;
    // A word cut short by the end of the bytes is no word to go by.
    if (end == at || (end == bytes.size() && !mistake.bytesToEnd)) break;
    // Copied, so the words stay valid without the record.
    words.emplace_back(bytes.substr(at, end - at));
    at = end;
  }
  return words;
}
