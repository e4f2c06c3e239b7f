// What the system says of a file's medium, and how that medium is read.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "platform/Medium.h"

namespace tessaron {
namespace {

// Either fact is enough by itself: FAT is read by one reader even when not said to be removable,
// and a removable device even when its file system is an ordinary one.
TEST(Medium, OneReaderAtATimeWhereReadersAtOnceSlowEachOtherDown) {
    const struct {
        const char* name;
        FileSystemKind fileSystem;
        bool removable;
        MediumReads reads;
    } rows[] = {
        {"a local disk", FileSystemKind::Other, false, MediumReads::SeveralAtOnce},
        {"memory", FileSystemKind::Memory, false, MediumReads::SeveralAtOnce},
        {"a FAT stick", FileSystemKind::Fat, true, MediumReads::OneAtATime},
        {"a FAT partition not said to be removable", FileSystemKind::Fat, false,
         MediumReads::OneAtATime},
        {"another file system on a removable device", FileSystemKind::Other, true,
         MediumReads::OneAtATime},
        {"a FUSE file system", FileSystemKind::User, false, MediumReads::OneAtATime},
        {"a network file system", FileSystemKind::Network, false, MediumReads::OneAtATime},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The third value is the same in every row, so the answers can differ only by file system
        // and removability.
        EXPECT_EQ(ReadsOf(MediumFacts{row.fileSystem, row.removable, 7}), row.reads);
    }
}

TEST(Medium, TheTestsFolderIsReadSeveralAtOnceAndOneVolumeHoldsItsFiles) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "a", "a");
    const MediumFacts folder = MediumOf(dir.path());
    EXPECT_EQ(ReadsOf(folder), MediumReads::SeveralAtOnce);
    // A file and the folder that holds it must report the same volume.
    EXPECT_EQ(MediumOf(dir / "a").volume, folder.volume);
    // What cannot be looked at is taken as a local disk.
    const MediumFacts missing = MediumOf(dir / "missing");
    EXPECT_EQ(ReadsOf(missing), MediumReads::SeveralAtOnce);
}

#ifndef _WIN32
TEST(Medium, TmpfsIsMemory) {
    // The system may have no tmpfs at this place; the skip then ends the test before a folder is
    // made there.
    if (MediumOf("/dev/shm").fileSystem != FileSystemKind::Memory)
        GTEST_SKIP() << "/dev/shm is not a tmpfs here";
    // The argument puts the temporary folder on the tmpfs instead of the default place.
    test::TempDir dir("/dev/shm");
    EXPECT_EQ(ReadsOf(MediumOf(dir.path())), MediumReads::SeveralAtOnce);
}
#endif

}  // namespace
}  // namespace tessaron
