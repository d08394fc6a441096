// Following the symbolic links of a path to the file they lead to, with
// the rule that keeps another user from aiming the run at a file of yours.
#ifndef CONTEST_SCORER_LINK_TARGET_POSIX_H_
#define CONTEST_SCORER_LINK_TARGET_POSIX_H_

#include <sys/stat.h>

#include <string>

// Where the links of a path lead.
struct LinkTarget {
  // 0; ENOENT: `path` is a link to nothing; EPERM: `path` is a link that
  // another user may have planted (plantedByAnother), of `info.st_uid`;
  // ESTALE: a link went or came while it was followed; ELOOP; or the
  // system's error number.
  int error = 0;
  // The file the links lead to; for ENOENT the missing file a link names,
  // for EPERM that link.
  std::string path;
  bool exists = false;  // `path` exists, and `info` is what lstat gave for it
  struct stat info {};
};

// Follows the links from `path` to the file they lead to, which need not
// exist when `path` itself does not. A name that seems missing is looked at
// twice, so that a file there is never taken for none.
LinkTarget followLinks(const std::string& path);

// True if `file`, named `path`, lies in a folder that others may write and
// belongs neither to this process's user nor to the folder's owner: another
// user may have put it there, as the kernel's protected_symlinks and
// protected_fifos rules have it for sticky folders.
bool plantedByAnother(const std::string& path, const struct stat& file);

#endif  // CONTEST_SCORER_LINK_TARGET_POSIX_H_
