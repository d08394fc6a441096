// Replacing a file the lockfile way: the new contents go to a temporary file
// beside it, which is moved over the old file only once it is complete and on
// disk. Anyone who opens the file sees the old contents or the new ones, never
// a mix, and a failed or interrupted run leaves the old file untouched.
#ifndef CONTEST_SCORER_REPLACEMENT_FILE_H_
#define CONTEST_SCORER_REPLACEMENT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"

// The new version of a file, written beside it and committed in one step.
// At most one may exist at a time: it shares the temporary file's name with
// the handlers that remove it when the process is interrupted.
class ReplacementFile final : public ByteSink {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() override;  // removes the temporary file unless committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file beside `path`, or beside the file it links to
  // when `path` is a symbolic link, and removes those that runs killed before
  // left there (a live run's is locked, and stays). An existing file's
  // permissions, ACL and extended attributes (and owner and group, where the
  // process may set them) carry over; a new file gets what any new file
  // there gets. A character device or a FIFO is not replaced but written in
  // place, as a shell's `>` writes it, at commit(): the results wait in an
  // unnamed file until then, so that a failed run writes nothing there.
  // A link or another file that someone puts in the checked file's place
  // meanwhile is an error at commit(), never written. From now until commit() or
  // abandon(), an ending signal removes the temporary file, writes
  // `interruptedNote` and a line end to stderr (or, for a fault of the
  // program's own, that it failed), and ends the process as the signal
  // would; from commit() until the file goes, it says that the results were
  // saved. Returns false with `*err` set, as "cannot create a
  // temporary file in /home/me: Permission denied (...)", or "cannot replace
  // it: ..." when the file could not be replaced anyway (read-only, a
  // dangling link, a socket, someone else's in a sticky folder).
  // REQUIRES: not created yet.
  [[nodiscard]] bool create(const std::string& path, const std::string& interruptedNote,
                            std::string* err);

  // REQUIRES: created, not committed.
  [[nodiscard]] bool write(const char* data, std::size_t size, std::string* err) override;

  // Syncs the temporary file to disk and moves it over the file. On failure
  // returns false with `*err` set ("cannot write: ...", "cannot replace it:
  // ..."); the old file is then untouched and the temporary file removed
  // (abandon() tells whether it could be). REQUIRES: created; called once.
  [[nodiscard]] bool commit(std::string* err);

  // After create(): what a warning should tell of it, as "its access
  // control list could not be given ...", each without its line end.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Closes and removes the temporary file, if it is still there. Returns
  // false if it could not be removed, with `*err` as "cannot remove the
  // temporary file /home/me/results.dat.Ab12Cd: Input/output error".
  [[nodiscard]] bool abandon(std::string* err);

 private:
  void discard();  // closes and removes the temporary file, if there is one

  std::string target_;         // the file replaced: the path, or where its links lead
  std::string temporary_;      // beside target_
  std::intptr_t handle_ = -1;  // of the temporary file: a descriptor, or a Windows HANDLE
  bool guarded_ = false;       // the interrupt handlers are in place
  bool inPlace_ = false;       // target_ is a device or a FIFO, written at commit()
  // The device or FIFO as checked, to tell at commit() whether target_ is
  // still that file (on Windows unused).
  std::uint64_t checkedDevice_ = 0, checkedInode_ = 0;
  unsigned checkedType_ = 0;
  std::string removalError_;  // why the temporary file could not be removed
  std::vector<std::string> warnings_;
};

// The name of a temporary file beside `target`: "results.dat.Ab12Xy.tmp",
// four letters and digits taken from `random`, then two that check them.
std::string temporaryNameFor(const std::string& target, std::uint64_t random);

// True if `name`, a name in a folder, is one that temporaryNameFor gives for
// a target named `base`, check letters and all: a file of this program's,
// not one of the user's that happens to fit the pattern.
bool isTemporaryNameOf(std::string_view name, std::string_view base);

// The error for a temporary file that could not be made in `folder` for the
// reason `why`, with the reason a new file is needed at all; where the
// folder may not be written (`readOnly`), what to do.
std::string cannotCreateTemporary(const std::string& folder, const std::string& why,
                                  bool readOnly = false);

// Removes the temporary file of the ReplacementFile in progress, if any: the
// last thing to do when the run cannot go on (out of memory). Allocates
// nothing; safe at any time.
void removeTemporaryFileNow();

#endif  // CONTEST_SCORER_REPLACEMENT_FILE_H_
