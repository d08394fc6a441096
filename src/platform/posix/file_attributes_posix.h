// Giving the new file what the old one had beyond its bytes and mode: its
// extended attributes, its ACL among them, and, where the new file has
// another owner, the old owner's access by name. Errors are error numbers.
#ifndef CONTEST_SCORER_FILE_ATTRIBUTES_POSIX_H_
#define CONTEST_SCORER_FILE_ATTRIBUTES_POSIX_H_

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

// What copyAttributes did.
struct AttributeCopy {
  // The step that failed, with `error`; then nothing is to be replaced, as
  // the new file would be more open than the old one or lose what it had
  // in silence.
  enum class Failed {
    kNothing,
    kRemoveInherited,  // taking away the ACL that the folder's default gave
    kList,             // listing the old file's attributes
    kRead,             // reading the attribute `name`
    kNarrowGroup,      // narrowing the group's permissions where the ACL could not be set
  } failed = Failed::kNothing;
  int error = 0;
  std::string name;
  // The attributes that could not be set, each with its error number: the
  // ACL among them narrows the group's permissions to what the ACL gave.
  std::vector<std::pair<std::string, int>> notKept;
};

// Gives the new file `fd`, whose permissions are `mode`, the extended
// attributes of the file `old` (not following a link), as far as the
// process may set them. An ACL that the folder's default gave the new file
// goes first: the old file's permissions are what counts.
AttributeCopy copyAttributes(const std::string& old, int fd, mode_t mode);

// For a new file `fd` that belongs to this process's user (unless
// `ownerKept`) and group (unless `groupKept`) in place of those of `old`,
// which only root could keep: gives them, by named entries in its ACL, the
// access they had, and the new ones no more. Returns 0, or the error number.
int keepOwnersAccess(int fd, const struct stat& old, bool ownerKept, bool groupKept);

#endif  // CONTEST_SCORER_FILE_ATTRIBUTES_POSIX_H_
