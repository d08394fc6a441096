// Replacing a file the lockfile way: the new contents go to a temporary file
// beside it, which is moved over the old file only once it is complete and on
// disk. Anyone who opens the file sees the old contents or the new ones, never
// a mix, and a failed or interrupted run leaves the old file untouched.
#ifndef CONTEST_SCORER_REPLACEMENT_FILE_H_
#define CONTEST_SCORER_REPLACEMENT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"

// The new version of a file, written beside it and committed in one step.
// Any number may exist at once.
class ReplacementFile final : public ByteSink {
 public:
  ReplacementFile();
  ~ReplacementFile() override;  // abandons the temporary file unless committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file beside `path`, or beside the file it links to
  // when `path` is a symbolic link, and removes those that runs killed before
  // left there (a live run's is locked, and stays). An existing file's
  // permissions, ACL and extended attributes (and owner and group, where the
  // process may set them) carry over, and what cannot is said in
  // warnings(); a new file gets what any new file there gets. A character
  // device or a FIFO is not replaced but written in place, as a shell's `>`
  // writes it, at commit(): the results wait in an unnamed file until then,
  // so that a failed run writes nothing there. A link or another file that
  // someone puts in the checked file's place meanwhile is an error at
  // commit(), never written. From now until the object goes, an ending
  // signal puts the file right (removes the temporary file, gives a FIFO's
  // reader its end), says on stderr in a line that starts with `program`
  // what became of it (left as it was, a fault of the program's own, or
  // saved), and ends the process as the signal would. Returns false with
  // `*err` set, as "cannot create a temporary file in /home/me: Permission
  // denied (...)", or "cannot replace it: ..." when the file could not be
  // replaced anyway (read-only, a dangling link, a socket, someone else's
  // in a sticky folder). REQUIRES: not created yet.
  [[nodiscard]] bool create(const std::string& path, const std::string& program, std::string* err);

  // REQUIRES: created, not committed.
  [[nodiscard]] bool write(const char* data, std::size_t size, std::string* err) override;

  // Syncs the temporary file to disk and moves it over the file, if
  // `stillWanted` (where given), asked last, says so. On POSIX the runs in
  // one folder take turns from that question to the rename (a lock on the
  // folder), so that what it looked at holds until the file is replaced. On
  // failure returns false with `*err` set ("cannot write: ...", "cannot
  // replace it: ..."), or withdrawn() where `stillWanted` said no; the old
  // file is then untouched and the temporary file removed (abandon() tells
  // whether it could be). REQUIRES: created; called once.
  [[nodiscard]] bool commit(std::string* err, const std::function<bool()>& stillWanted = {});

  // After a failed commit(): true if `stillWanted` said no.
  bool withdrawn() const { return withdrawn_; }

  // After create(): what a warning should tell of it, as "its access
  // control list could not be given ...", each without its line end.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // After a failed create() or commit(): true if the file's folder may not
  // be written (read-only, or not this user's to write), so that the file
  // cannot be replaced there at all.
  bool folderNotWritable() const { return folderNotWritable_; }

  // After a failed create(): how to mend what is the file's own where that
  // is the cause, not its folder: its mode (the user's file, which they may
  // not write), as "results.dat has mode 444, ...: run this, then run
  // again:\nchmod u+w results.dat", the command on a line of its own; or a
  // read-only mount of its own; "" otherwise.
  const std::string& fileHint() const { return fileHint_; }

  // Closes and removes the temporary file, if it is still there. Returns
  // false if it could not be removed, with `*err` as "cannot remove the
  // temporary file /home/me/results.dat.Ab12Cd: Input/output error".
  [[nodiscard]] bool abandon(std::string* err);

 private:
  // What the platform's code keeps: the open files, the temporary file's
  // name, what a signal does.
  struct Platform;
  struct PlatformDeleter {
    void operator()(Platform* platform) const;
  };

  // Closes and removes the temporary file, if there is one, and drops the
  // platform's state; the platform's own.
  void discard();

  std::unique_ptr<Platform, PlatformDeleter> platform_;
  std::string target_;        // the file replaced: the path, or where its links lead
  std::string removalError_;  // why the temporary file could not be removed
  std::vector<std::string> warnings_;
  std::string fileHint_;
  bool folderNotWritable_ = false;
  bool withdrawn_ = false;
};

// The name of a temporary file beside `target`: "results.dat.Ab12Xy.tmp",
// four letters and digits taken from `random`, then two that check them.
std::string temporaryNameFor(const std::string& target, std::uint64_t random);

// True if `name`, a name in a folder, is one that temporaryNameFor gives for
// a target named `base`, check letters and all: a file of this program's,
// not one of the user's that happens to fit the pattern.
bool isTemporaryNameOf(std::string_view name, std::string_view base);

// The error for a temporary file that could not be made in `folder` for the
// reason `why`, with the reason a new file is needed at all to replace the
// file `name`.
std::string cannotCreateTemporary(const std::string& folder, const std::string& name,
                                  const std::string& why);

// Removes the temporary files of the ReplacementFiles in progress, if any:
// the last thing to do when the run cannot go on (out of memory). Allocates
// nothing; safe at any time.
void removeTemporaryFileNow();

#endif  // CONTEST_SCORER_REPLACEMENT_FILE_H_
