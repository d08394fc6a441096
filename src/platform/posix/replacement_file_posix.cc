// The replacement on POSIX: where the file is, what it may be, the new
// file's identity, then the rename and the folder's sync. The parts below
// return error numbers; the words are made here.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "file_attributes_posix.h"
#include "in_place_sink_posix.h"
#include "link_target_posix.h"
#include "posix_acl.h"
#include "posix_files.h"
#include "replacement_file.h"
#include "shown_text.h"
#include "system_text.h"
#include "temporary_files_posix.h"

struct ReplacementFile::Platform {
  Platform(const std::string& program, const std::string& path)
      : guard(program, shownText(path)), program(program), path(path) {}
  SignalGuard guard;                     // from the first look at the file until the object goes
  int fd = -1;                           // the temporary file
  std::unique_ptr<InPlaceSink> inPlace;  // where the file is a device or a FIFO
  std::string program;                   // as create() was given them
  std::string path;
  bool replacing = false;    // the file was there at create(), and the new one has its identity
  std::size_t unsynced = 0;  // bytes written since the pages were last sent on
};

// How much is written before its pages are sent on to the disk: a call for
// each of the writer's pieces would cost more than the writing of them.
constexpr std::size_t kSyncEvery = std::size_t{1} << 18;

void ReplacementFile::PlatformDeleter::operator()(Platform* platform) const { delete platform; }

namespace {

std::string failure(const char* what, int error) {
  return std::string(what) + ": " + systemErrorText(error);
}

// The error for a file that another program or user replaced while the run
// went on, which the run does not write through.
const char kChanged[] =
    "it changed while the run replaced it (something else was put in its place), and is not "
    "written: run again";

// The folder of `path` as the user knows it: a whole path.
std::string folderOf(const std::string& path) {
  char* whole = realpath(directoryOf(path).c_str(), nullptr);
  std::string folder = whole != nullptr ? whole : directoryOf(path);
  std::free(whole);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// True if this user may make files in the folder of `path`.
bool folderWritable(const std::string& path) {
  return access(directoryOf(path).c_str(), W_OK | X_OK) == 0;
}

// The name of the user `uid`, or its number.
std::string userName(uid_t uid) {
  const passwd* user = getpwuid(uid);
  return user != nullptr ? shownText(user->pw_name) : std::to_string(uid);
}

// Why the links of the file cannot be followed.
std::string linkError(const LinkTarget& link) {
  switch (link.error) {
    case ENOENT:
      return "cannot replace it: it is a symbolic link to " + shownText(link.path) +
             ", which does not exist";
    case EPERM:
      return "cannot replace it: " + shownText(link.path) +
             " is a symbolic link of another user (" + userName(link.info.st_uid) +
             ") in a folder that others may write, and is not followed, so that nobody can aim "
             "the results at a file of yours: remove the link, or run in a folder of your own";
    case ESTALE:
      return kChanged;
    default:
      return failure("cannot replace it", link.error);
  }
}

// Why a file of this kind cannot be replaced, or "" if it can be (a regular
// file) or is written in place (a character device, a FIFO).
std::string unreplaceable(mode_t mode) {
  if (S_ISDIR(mode)) return failure("cannot replace it", EISDIR);
  if (S_ISBLK(mode)) return "cannot replace it: it is a block device, not a file";
  if (S_ISSOCK(mode)) return "cannot replace it: it is a socket, not a file";
  if (!S_ISREG(mode) && !S_ISCHR(mode) && !S_ISFIFO(mode)) {
    return "cannot replace it: it is not a regular file";
  }
  return "";
}

// True if a folder with the sticky bit (as /tmp has) keeps this process from
// renaming over `old`: only the file's owner, the folder's owner or root may.
bool stickyAndNotOurs(const std::string& target, const struct stat& old) {
  struct stat folder {};
  if (stat(directoryOf(target).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) {
    return false;
  }
  const uid_t self = geteuid();
  return self != 0 && old.st_uid != self && folder.st_uid != self;
}

// True if `path` is itself the root of a mount (a file bind-mounted there),
// as statx tells where the kernel knows (Linux 5.8 on).
bool isMountOfItsOwn(const std::string& path) {
  struct statx info {};
  return statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, 0, &info) == 0 &&
         (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

bool mayWrite(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// The warning for an attribute the new file could not be given.
std::string notKept(const std::string& name, int error) {
  if (name == kAccessAclAttribute) {
    return "its access control list could not be given to the new results (" +
           systemErrorText(error) +
           "): the users and groups it named have lost their access, and nobody gained any; set "
           "it again (setfacl)";
  }
  return "its extended attribute " + shownText(name) + " could not be given to the new results (" +
         systemErrorText(error) + "): the new file is without it; set it again (setfattr)";
}

// Why the attributes cannot be copied, or "".
std::string copyError(const AttributeCopy& copy) {
  switch (copy.failed) {
    case AttributeCopy::Failed::kNothing:
      return "";
    case AttributeCopy::Failed::kRemoveInherited:
      return failure("cannot give the new file the old one's access control list", copy.error);
    case AttributeCopy::Failed::kList:
      return failure("cannot read its extended attributes, its access control list among them",
                     copy.error);
    case AttributeCopy::Failed::kRead:
      return failure(("cannot read its extended attribute " + shownText(copy.name)).c_str(),
                     copy.error);
    case AttributeCopy::Failed::kNarrowGroup:
      return failure("cannot give the new file the old one's permissions", copy.error);
  }
  return "";
}

// A mode's permission bits as chmod takes them: "644", "4755".
std::string octalMode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, (mode & 07000) != 0 ? "%04o" : "%03o",
                static_cast<unsigned>(mode & 07777));
  return text;
}

// The chmod argument that gives the owner what `mode` lacks of reading and
// writing, as "u+rw"; "" where it lacks neither.
std::string ownerLacks(mode_t mode) {
  std::string lacks;
  if ((mode & S_IRUSR) == 0) lacks += 'r';
  if ((mode & S_IWUSR) == 0) lacks += 'w';
  return lacks.empty() ? "" : "u+" + lacks;
}

// The folder of a file being replaced, open: locked while a run takes its
// turn at the replacement, and synced after it, as a rename lives in the
// folder, not in the file.
class FolderTurn {
 public:
  // Opens the folder of `path` and waits for the other runs' turns there to
  // end. Where the folder cannot be opened (no read permission, no
  // descriptor left), the run goes on without turns, and sync() tries again.
  explicit FolderTurn(const std::string& path) : folder_(directoryOf(path)), fd_(openFolder()) {
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderTurn() {
    if (fd_ >= 0) close(fd_);  // and the turn ends
  }
  FolderTurn(const FolderTurn&) = delete;
  FolderTurn& operator=(const FolderTurn&) = delete;

  // Makes a rename durable. Returns 0, or the error number, as LevelDB's
  // env_posix.cc reports a directory it cannot sync: the new file is in
  // place, but a crash could still lose it.
  // Opens the folder again where it could not be opened before.
  int sync() {
    if (fd_ < 0) fd_ = openFolder();
    if (fd_ < 0) return errno;
    return fsync(fd_) == 0 || errno == EINVAL ? 0 : errno;  // (EINVAL: cannot be synced)
  }

 private:
  int openFolder() const { return open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

  std::string folder_;
  int fd_;
};

// Gives the temporary file `fd` what the file `target` (which `old` tells
// of, named `path` by the user) has beyond its bytes: its owner and group
// as far as the process may, its mode, its extended attributes, and the old
// owner's access by name where only root could keep the owner. Returns ""
// with what could not be kept added to `*warnings`, or the error.
std::string carryOver(int fd, const std::string& target, const std::string& path,
                      const struct stat& old, const std::string& program,
                      std::vector<std::string>* warnings) {
  // Owner first: changing it may clear the set-user-ID bit that the mode
  // then puts back. Only root may give a file away, so a refusal is normal:
  // the old owner and group then keep their access by name.
  const bool ownerKept =
      old.st_uid == geteuid() || fchown(fd, old.st_uid, static_cast<gid_t>(-1)) == 0;
  const int ownerError = ownerKept ? 0 : errno;
  const bool groupKept = fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
  const int groupError = groupKept ? 0 : errno;
  for (const int error : {ownerError, groupError}) {
    if (error != 0 && error != EPERM) {  // not a refusal, a failure
      return cannotCreateTemporary(folderOf(target), baseNameOf(path), systemErrorText(error));
    }
  }
  const mode_t mode = old.st_mode & 07777;
  if (fchmod(fd, mode) != 0) {
    return cannotCreateTemporary(folderOf(target), baseNameOf(path), systemErrorText(errno));
  }
  const AttributeCopy copy = copyAttributes(target, fd, mode);
  if (copy.failed != AttributeCopy::Failed::kNothing) {
    return "cannot replace it: " + copyError(copy);
  }
  for (const auto& [name, error] : copy.notKept) warnings->push_back(notKept(name, error));
  if (ownerKept && groupKept) return "";
  if (const int error = keepOwnersAccess(fd, old, ownerKept, groupKept); error != 0) {
    return "cannot replace it: it belongs to " + userName(old.st_uid) +
           ", and the new file, which would be yours, cannot give " +
           (ownerKept ? std::string("its group") : userName(old.st_uid)) +
           " the access they have (" + systemErrorText(error) + "): have its owner run " + program +
           ", or remove " + baseNameOf(path) + " first";
  }
  return "";
}

// Renames the temporary file `temporary`, open as `fd`, over `target`,
// which the user calls `path`. Where there was no file at create()
// (`*replacing` false), none is replaced unseen: one that came meanwhile
// (another run's, or one that a failing look missed) first gives the new
// file its identity, as at create(), told by `program`'s name; something
// else there is an error. Returns 0; or -1 with errno set, or with `*err`
// set where the rename was not tried.
int renameOver(const char* temporary, int fd, const std::string& target, const std::string& path,
               const std::string& program, bool* replacing, std::vector<std::string>* warnings,
               std::string* err) {
  err->clear();
  if (!*replacing) {
    if (renameat2(AT_FDCWD, temporary, AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EEXIST) {
      // A file system that cannot tell (EINVAL) is renamed over as before.
      if (errno != EINVAL && errno != ENOSYS) return -1;
    } else {
      struct stat there {};
      const bool looked = lstat(target.c_str(), &there) == 0;
      if (!looked && errno != ENOENT) return -1;
      if (!looked || !S_ISREG(there.st_mode)) {  // gone again, or no file to replace
        *err = kChanged;
        return -1;
      }
      *err = carryOver(fd, target, path, there, program, warnings);
      if (!err->empty()) return -1;
      *replacing = true;
    }
  }
  return rename(temporary, target.c_str());
}

}  // namespace

bool ReplacementFile::create(const std::string& path, const std::string& program,
                             std::string* err) {
  // Past a file-size limit a write should fail with an error that is
  // reported, not kill the run with a temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  platform_.reset(new Platform(program, path));
  Platform& platform = *platform_;
  auto fail = [this, err](std::string why) {
    *err = std::move(why);
    discard();
    return false;
  };
  const LinkTarget link = followLinks(path);
  if (link.error != 0) return fail(linkError(link));
  target_ = link.path;
  const bool exists = link.exists;
  const struct stat& old = link.info;
  if (const std::string why = exists ? unreplaceable(old.st_mode) : ""; !why.empty()) {
    return fail(why);
  }
  // A device or a FIFO is where the results go, not a file to replace: the
  // system would put a regular file in its place (or over /dev/null).
  if (exists && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) {
    if (plantedByAnother(target_, old)) {
      return fail("cannot write to it: " + shownText(target_) + " is a " +
                  (S_ISFIFO(old.st_mode) ? "FIFO" : "device") + " of another user (" +
                  userName(old.st_uid) +
                  ") in a folder that others may write, and is not opened, so that nobody can "
                  "take the results or hold the run: remove it, or run in a folder of your own");
    }
    if (!mayWrite(target_)) return fail(failure("cannot write", errno));  // said now, not later
    platform.inPlace = std::make_unique<InPlaceSink>(target_, old);
    if (platform.inPlace->isFifo()) {  // a reader may wait on it from now on
      SignalBlock block;
      platform.guard.set(SignalGuard::State::kFifo, target_);
    }
    if (const int error = platform.inPlace->open(); error != 0) {
      return fail(failure("cannot make a file to hold the results until they are complete", error));
    }
    return true;
  }
  // A file the user may not write is not silently replaced by one they may.
  if (exists && !mayWrite(target_)) {
    const int error = errno;
    folderNotWritable_ = error == EROFS || (error == EACCES && !folderWritable(target_));
    if (error == EROFS && isMountOfItsOwn(target_)) {
      folderNotWritable_ = false;  // the folder may be writable: the mount is the cause
      fileHint_ = shownText(path) +
                  " is a read-only mount of its own (a bind mount), which no file of the folder "
                  "can replace: unmount it (or mount it read-write), then run again:\numount " +
                  shellQuoted(target_);
    }
    // The user's own file, closed to them by its mode: mended by them.
    if (error == EACCES && !folderNotWritable_ && old.st_uid == geteuid() &&
        !ownerLacks(old.st_mode).empty()) {
      fileHint_ =
          shownText(path) + " has mode " + octalMode(old.st_mode) +
          ", which lets not even its owner, you, write it: run this, then run again:\nchmod " +
          ownerLacks(old.st_mode) + " " + shellQuoted(path);
    }
    return fail(failure("cannot replace it", error));
  }
  if (exists && stickyAndNotOurs(target_, old)) {
    return fail(
        "cannot replace it: it belongs to another user, and the folder " +
        shownText(folderOf(target_)) + " lets only a file's owner replace it (as /tmp does); " +
        shownText(baseNameOf(path)) + " is replaced whole, by a new file written beside it");
  }
  if (const int error = removeLeftovers(target_); error != 0) {
    warnings_.push_back(
        "the temporary files that runs killed before left beside it could not be looked for (" +
        systemErrorText(error) + "); a later run removes them");
  }
  // A new file is made as any new file is (the umask, a default ACL of the
  // folder); one that replaces a file starts closed to others.
  std::string left;
  int leftError = 0;
  const int error = createTemporaryFile(target_, exists ? 0600 : 0666, &platform.guard,
                                        &platform.fd, &left, &leftError);
  removalError_.clear();
  if (leftError != 0) {  // said after the error, as a temporary file left is
    removalError_ =
        "cannot remove the temporary file " + shownText(left) + ": " + systemErrorText(leftError);
  }
  if (error == 0 && leftError != 0) warnings_.push_back(std::move(removalError_));
  if (error != 0) {
    folderNotWritable_ = error == EACCES || error == EROFS;
    return fail(cannotCreateTemporary(folderOf(target_), baseNameOf(path), systemErrorText(error)));
  }
  const int fd = platform.fd;
  if (!exists) {
    // Where the umask or the folder's default ACL closes new files to
    // their owner, the results are there, but not for the user to open.
    struct stat made {};
    if (fstat(fd, &made) == 0 && !ownerLacks(made.st_mode).empty()) {
      warnings_.push_back("the new file has mode " + octalMode(made.st_mode) +
                          " (from the umask, or the folder's default ACL), which lets not even "
                          "its owner, you, " +
                          ((made.st_mode & S_IRUSR) == 0 ? "read" : "write") + " it: chmod " +
                          ownerLacks(made.st_mode) + " " + shownText(path));
    }
    return true;
  }
  // The other names of the file keep what it holds now.
  if (S_ISREG(old.st_mode) && old.st_nlink > 1) {
    const unsigned long others = static_cast<unsigned long>(old.st_nlink) - 1;
    warnings_.push_back("it has " + std::to_string(others) +
                        (others == 1 ? " other name (a hard link to the same file), which keeps"
                                     : " other names (hard links to the same file), which keep") +
                        " the old results: only " + shownText(path) + " holds the new ones");
  }
  platform.replacing = true;
  if (std::string why = carryOver(fd, target_, path, old, program, &warnings_); !why.empty()) {
    return fail(why);
  }
  return true;
}

void ReplacementFile::discard() {
  if (!platform_) return;
  Platform& platform = *platform_;
  if (platform.fd >= 0) close(platform.fd);
  if (const int error = removeTemporaryFile(&platform.guard); error != 0) {
    removalError_ = "cannot remove the temporary file " + shownText(platform.guard.path()) + ": " +
                    systemErrorText(error);
  }
  platform_.reset();  // a FIFO's reader, if nothing was written, gets its end
}

bool ReplacementFile::write(const char* data, std::size_t size, std::string* err) {
  Platform& platform = *platform_;
  if (platform.inPlace) {  // held until commit(), not to keep
    const int error = platform.inPlace->write(data, size);
    if (error != 0) *err = failure("cannot write", error);
    return error == 0;
  }
  if (const int error = writeAll(platform.fd, data, size); error != 0) {
    *err = failure("cannot write", error);
    return false;
  }
  // Start writing the pages out now, while the run goes on, so that the
  // fsync at the end has little left to wait for. Where the file system
  // cannot, that fsync does it all.
  platform.unsynced += size;
  if (platform.unsynced < kSyncEvery) return true;
  platform.unsynced = 0;
  if (sync_file_range(platform.fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0 && errno != EINVAL &&
      errno != ENOSYS && errno != EOPNOTSUPP && errno != ESPIPE) {
    *err = failure("cannot write", errno);
    return false;
  }
  return true;
}

bool ReplacementFile::commit(std::string* err, const std::function<bool()>& stillWanted) {
  Platform& platform = *platform_;
  auto fail = [this, err](std::string why) {
    *err = std::move(why);
    discard();
    return false;
  };
  auto withdraw = [this] {
    withdrawn_ = true;
    discard();
    return false;
  };
  if (platform.inPlace) {
    if (stillWanted && !stillWanted()) return withdraw();
    // The results complete, to where they go: that very device or FIFO.
    if (const int error = platform.inPlace->deliver(); error != 0) {
      return fail(error == ESTALE ? kChanged : failure("cannot write", error));
    }
    SignalBlock block;
    platform.guard.set(SignalGuard::State::kSaved);
    return true;
  }
  // A full disk may show only here, on file systems that allocate late.
  if (fsync(platform.fd) != 0) return fail(failure("cannot write", errno));
  // From the last look to the rename, no other run in the folder renames:
  // a run whose look came later replaces the file later.
  FolderTurn turn(target_);
  if (stillWanted && !stillWanted()) return withdraw();
  {
    // Renamed while still open, and so locked: no other run takes it for
    // one a killed run left. Whatever the name holds by now (another run's
    // results, a link put there), the rename replaces the name, never a
    // file it leads to.
    SignalBlock block;
    if (renameOver(platform.guard.path(), platform.fd, target_, platform.path, platform.program,
                   &platform.replacing, &warnings_, err) != 0) {
      if (!err->empty()) {
        discard();
        return false;
      }
      const int error = errno;
      folderNotWritable_ = error == EROFS || (error == EACCES && !folderWritable(target_));
      return fail(failure("cannot replace it", error));
    }
    platform.guard.set(SignalGuard::State::kSaved);
  }
  close(platform.fd);
  platform.fd = -1;
  if (const int error = turn.sync(); error != 0) {
    return fail("the new results are in place, but the folder " + shownText(folderOf(target_)) +
                " that records them cannot be synced to disk (" + systemErrorText(error) +
                "), so that a crash now could lose them");
  }
  return true;
}
