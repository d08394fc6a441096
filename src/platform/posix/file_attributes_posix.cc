#include "file_attributes_posix.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

#include "posix_acl.h"

namespace {

// Reads the attribute `name` of `path` into `*value`, again if it grew
// meanwhile. Returns 0, or the error number (ENODATA: it is gone).
int readAttribute(const std::string& path, const char* name, std::string* value) {
  for (;;) {
    ssize_t size = lgetxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return errno;
    value->resize(static_cast<std::size_t>(size));
    size = lgetxattr(path.c_str(), name, value->data(), value->size());
    if (size >= 0) {
      value->resize(static_cast<std::size_t>(size));
      return 0;
    }
    if (errno != ERANGE) return errno;  // grown meanwhile: again
  }
}

// The names of the attributes of `path`, one after another, each ended by
// a zero byte, into `*names`, again if the list grew meanwhile. Returns 0,
// or the error number.
int readAttributeNames(const std::string& path, std::string* names) {
  for (;;) {
    ssize_t size = llistxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;  // none to keep
    names->resize(static_cast<std::size_t>(size));
    if (size == 0) return 0;
    size = llistxattr(path.c_str(), names->data(), names->size());
    if (size >= 0) {
      names->resize(static_cast<std::size_t>(size));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

}  // namespace

AttributeCopy copyAttributes(const std::string& old, int fd, mode_t mode) {
  AttributeCopy copy;
  auto failed = [&copy](AttributeCopy::Failed step, int error) {
    copy.failed = step;
    copy.error = error;
    return copy;
  };
  if (fremovexattr(fd, kAccessAclAttribute) != 0 && errno != ENODATA && errno != ENOTSUP) {
    return failed(AttributeCopy::Failed::kRemoveInherited, errno);
  }
  std::string names;
  if (const int error = readAttributeNames(old, &names); error != 0) {
    return failed(AttributeCopy::Failed::kList, error);
  }
  std::string value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    if (const int error = readAttribute(old, name, &value); error != 0) {
      if (error == ENODATA) continue;  // removed meanwhile
      copy.name = name;
      return failed(AttributeCopy::Failed::kRead, error);
    }
    if (fsetxattr(fd, name, value.data(), value.size(), 0) == 0) continue;
    copy.notKept.emplace_back(name, errno);
    if (std::strcmp(name, kAccessAclAttribute) == 0) {
      // Nobody gains access: the group keeps what the ACL really gave it.
      const mode_t group = static_cast<mode_t>(aclGroupBits(decodeAcl(value)));
      if (fchmod(fd, (mode & ~static_cast<mode_t>(070)) | group) != 0) {
        return failed(AttributeCopy::Failed::kNarrowGroup, errno);
      }
    }
  }
  return copy;
}

int keepOwnersAccess(int fd, const struct stat& old, bool ownerKept, bool groupKept) {
  std::string current(1024, '\0');
  const ssize_t size = fgetxattr(fd, kAccessAclAttribute, current.data(), current.size());
  std::vector<AclEntry> entries;
  if (size >= 0) {
    current.resize(static_cast<std::size_t>(size));
    entries = decodeAcl(current);
  } else if (errno == ENODATA) {
    entries = aclOfMode(old.st_mode);
  } else {
    return errno;
  }
  const std::string acl = encodeAcl(
      aclKeepingOwnersAccess(entries, static_cast<std::uint32_t>(old.st_uid),
                             static_cast<std::uint32_t>(old.st_gid), ownerKept, groupKept));
  return fsetxattr(fd, kAccessAclAttribute, acl.data(), acl.size(), 0) == 0 ? 0 : errno;
}
