// A character device or FIFO in place of the results file: written in
// place, as a shell's `>` writes it, and only once the results are whole;
// until then they wait in an unnamed file, so that a failed run writes
// nothing there. Errors are error numbers: 0 where all went well.
#ifndef CONTEST_SCORER_IN_PLACE_SINK_POSIX_H_
#define CONTEST_SCORER_IN_PLACE_SINK_POSIX_H_

#include <sys/stat.h>

#include <cstddef>
#include <string>

class InPlaceSink {
 public:
  // For `path`, which lstat found to be `checked`, a character device or a
  // FIFO.
  InPlaceSink(std::string path, const struct stat& checked);
  // Closes what it holds; a reader waiting on the FIFO, if nothing was
  // delivered, gets its end.
  ~InPlaceSink();
  InPlaceSink(const InPlaceSink&) = delete;
  InPlaceSink& operator=(const InPlaceSink&) = delete;

  // Makes the unnamed file that holds the results, in $TMPDIR or /tmp.
  int open();
  // REQUIRES: open() gave 0.
  int write(const char* data, std::size_t size);
  // Writes what it holds to the path, if the path still names the file
  // checked: ESTALE where a link or another file was put in its place,
  // which is never written. Called once.
  int deliver();

  bool isFifo() const { return S_ISFIFO(type_); }

 private:
  std::string path_;
  dev_t device_;
  ino_t inode_;
  mode_t type_;
  int held_ = -1;        // the unnamed file
  bool opened_ = false;  // deliver() opened the path: there is no reader to release
};

#endif  // CONTEST_SCORER_IN_PLACE_SINK_POSIX_H_
