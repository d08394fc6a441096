#include "posix_acl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<AclEntry>;

constexpr std::uint32_t kOldUid = 1001, kOldGid = 2002, kOtherUid = 3003;

// user::rw-, user:3003:r--, group::r--, mask::r--, other::---
const Entries kNamed = {{kAclUserObject, 6, kAclNoId},
                        {kAclUser, 4, kOtherUid},
                        {kAclGroupObject, 4, kAclNoId},
                        {kAclMask, 4, kAclNoId},
                        {kAclOther, 0, kAclNoId}};

TEST(PosixAcl, EncodesAsTheKernelKeepsItAndDecodesBack) {
  // user::rw-, user:nobody:rw-, group::---, mask::rw-, other::--- as a file
  // system holds it: the version, then tag, permissions, id, little-endian.
  const std::string bytes(
      "\x02\0\0\0"
      "\x01\0\x06\0\xff\xff\xff\xff"
      "\x02\0\x06\0\xfe\xff\0\0"
      "\x04\0\0\0\xff\xff\xff\xff"
      "\x10\0\x06\0\xff\xff\xff\xff"
      "\x20\0\0\0\xff\xff\xff\xff",
      44);
  const Entries entries = {{kAclUserObject, 6, kAclNoId},
                           {kAclUser, 6, 65534},
                           {kAclGroupObject, 0, kAclNoId},
                           {kAclMask, 6, kAclNoId},
                           {kAclOther, 0, kAclNoId}};
  EXPECT_EQ(decodeAcl(bytes), entries);
  EXPECT_EQ(encodeAcl(entries), bytes);
  // In any order, sorted by tag and then id; a part entry at the end is no entry.
  EXPECT_EQ(encodeAcl({entries[4], entries[2], entries[0], entries[3], entries[1]}), bytes);
  EXPECT_EQ(decodeAcl(bytes + std::string("\x20\0\0", 3)), entries);
  EXPECT_EQ(decodeAcl(std::string("\x02\0\0", 3)), Entries{});
  // Two named users, the larger id last; bits beyond rwx dropped.
  EXPECT_EQ(decodeAcl(encodeAcl({{kAclUser, 7, 0x01020304}, {kAclUser, 017, 5}})),
            (Entries{{kAclUser, 7, 5}, {kAclUser, 7, 0x01020304}}));
}

TEST(PosixAcl, TheGroupHasWhatTheMaskLetsThrough) {
  const struct {
    Entries entries;
    unsigned bits;
  } cases[] = {
      {aclOfMode(0640), 040},
      {aclOfMode(0600), 0},
      {kNamed, 040},
      {{{kAclGroupObject, 6, kAclNoId}, {kAclMask, 4, kAclNoId}}, 040},
      {{{kAclGroupObject, 4, kAclNoId}, {kAclMask, 2, kAclNoId}}, 0},
      {{{kAclGroupObject, 7, kAclNoId}}, 070},
      {{{kAclMask, 5, kAclNoId}}, 050},  // no group entry: all that the mask gives
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(aclGroupBits(c.entries), c.bits);
  }
  EXPECT_EQ(aclOfMode(0751), (Entries{{kAclUserObject, 7, kAclNoId},
                                      {kAclGroupObject, 5, kAclNoId},
                                      {kAclOther, 1, kAclNoId}}));
}

TEST(PosixAcl, TheOldOwnerKeepsTheirAccessByNameAndNobodyGainsAny) {
  const struct {
    const char* what;
    Entries entries;
    bool ownerKept, groupKept;
    Entries expected;
  } cases[] = {
      {"owner and group given away, from the mode 0640",
       aclOfMode(0640),
       false,
       false,
       {{kAclUserObject, 6, kAclNoId},
        {kAclGroupObject, 0, kAclNoId},
        {kAclOther, 0, kAclNoId},
        {kAclUser, 6, kOldUid},
        {kAclGroup, 4, kOldGid},
        {kAclMask, 6, kAclNoId}}},
      {"the group kept",
       aclOfMode(0640),
       false,
       true,
       {{kAclUserObject, 6, kAclNoId},
        {kAclGroupObject, 4, kAclNoId},
        {kAclOther, 0, kAclNoId},
        {kAclUser, 6, kOldUid},
        {kAclMask, 6, kAclNoId}}},
      {"the owner kept",
       aclOfMode(0664),
       true,
       false,
       {{kAclUserObject, 6, kAclNoId},
        {kAclGroupObject, 0, kAclNoId},
        {kAclOther, 4, kAclNoId},
        {kAclGroup, 6, kOldGid},
        {kAclMask, 6, kAclNoId}}},
      // The mask's limits folded into the entries, so that the new mask,
      // wide enough for the owner's entry, widens nobody else's access.
      {"a named user under a mask",
       kNamed,
       false,
       true,
       {{kAclUserObject, 6, kAclNoId},
        {kAclUser, 4, kOtherUid},
        {kAclGroupObject, 4, kAclNoId},
        {kAclOther, 0, kAclNoId},
        {kAclUser, 6, kOldUid},
        {kAclMask, 6, kAclNoId}}},
      {"a mask narrower than the entries",
       {{kAclUserObject, 7, kAclNoId},
        {kAclUser, 7, kOtherUid},
        {kAclGroupObject, 7, kAclNoId},
        {kAclMask, 5, kAclNoId},
        {kAclOther, 1, kAclNoId}},
       false,
       true,
       {{kAclUserObject, 7, kAclNoId},
        {kAclUser, 5, kOtherUid},
        {kAclGroupObject, 5, kAclNoId},
        {kAclOther, 1, kAclNoId},
        {kAclUser, 7, kOldUid},
        {kAclMask, 7, kAclNoId}}},
      // The old owner's and group's own named entries give way to the ones
      // that stand for them; a user whose number is the old group's stays.
      {"entries of the old owner and group already there",
       {{kAclUserObject, 6, kAclNoId},
        {kAclUser, 4, kOldUid},
        {kAclUser, 2, kOldGid},
        {kAclGroupObject, 4, kAclNoId},
        {kAclGroup, 6, kOldGid},
        {kAclMask, 6, kAclNoId},
        {kAclOther, 0, kAclNoId}},
       false,
       false,
       {{kAclUserObject, 6, kAclNoId},
        {kAclUser, 2, kOldGid},
        {kAclGroupObject, 0, kAclNoId},
        {kAclOther, 0, kAclNoId},
        {kAclUser, 6, kOldUid},
        {kAclGroup, 4, kOldGid},
        {kAclMask, 6, kAclNoId}}},
      {"nothing given away",
       kNamed,
       true,
       true,
       {{kAclUserObject, 6, kAclNoId},
        {kAclUser, 4, kOtherUid},
        {kAclGroupObject, 4, kAclNoId},
        {kAclOther, 0, kAclNoId},
        {kAclMask, 4, kAclNoId}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(aclKeepingOwnersAccess(c.entries, kOldUid, kOldGid, c.ownerKept, c.groupKept),
              c.expected);
  }
}

}  // namespace
