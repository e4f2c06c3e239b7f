// The room of the destination checked before a split writes anything, and one set written
// over several folders, each on a tiny file system mounted in a child process of its own.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "SplitDoubles.h"
#include "TestSupport.h"
#include "plan/Plan.h"
#include "split/JoinScript.h"
#include "split/PartSuffix.h"
#include "split/SplitRun.h"

namespace tessaron::test {
namespace {

constexpr std::uint32_t kPart = 40000;  // ten blocks of 4 KiB each

// The names and lengths of the files in `folder`, "name length" each, sorted.
std::string Listing(const std::string& folder) {
    std::string text;
    for (const std::string& name : FolderNames(folder)) {
        struct stat st {};
        ::stat((folder + "/" + name).c_str(), &st);
        text += name + " " + std::to_string(st.st_size) + "; ";
    }
    return text;
}

// Answers the question for the next folder from a queue of folders (a cancel when empty).
class QueuedFolders : public NextFolderChooser {
public:
    std::optional<std::string> ChooseNextFolder(std::int32_t firstPart) override {
        asked.push_back(firstPart);
        if (folders.empty()) return std::nullopt;
        std::string folder = folders.front();
        folders.pop_front();
        return folder;
    }
    std::deque<std::string> folders;
    std::vector<std::int32_t> asked;
};

// Cancels once the run is in the part `part` (from 1).
class CancelInPart : public SplitProgress {
public:
    explicit CancelInPart(std::int32_t part) : m_part(part) {}
    std::uint64_t BytesBetweenReports() const override { return 0; }
    ProgressAnswer OnProgress(const SplitProgressReport& report) override {
        return report.part == m_part &&
                       report.bytesDone > static_cast<std::uint64_t>(report.part - 1) * kPart
                   ? ProgressAnswer::Cancel
                   : ProgressAnswer::Continue;
    }

private:
    std::int32_t m_part;
};

// A split of `parts` parts of kPart bytes from the test's folder into the folders a, b, c
// ... of it, each a tmpfs of the size given (or a ramfs, which gives no figure of its room,
// for a size of 0), in a child process whose mounts are its own. `body` runs the split and
// says what it saw; the child's text comes back, or the reason the machine cannot.
class SplitOnSmallDisks : public testing::Test {
public:
    std::string InChild(const std::vector<int>& kibibytes,
                        const std::function<std::string()>& body) {
        if (geteuid() != 0) return "skip: mounting a file system needs root";
        for (std::size_t i = 0; i < kibibytes.size(); ++i)
            EXPECT_EQ(mkdir(Folder(i).c_str(), 0755), 0);
        const auto result = RunInChild([&]() -> std::string {
            if (!PrivateMounts()) return "skip: no mount namespace here";
            for (std::size_t i = 0; i < kibibytes.size(); ++i) {
                const std::string size = "size=" + std::to_string(kibibytes[i]) + "k";
                const bool mounted =
                    kibibytes[i] == 0
                        ? mount("tessaron-test", Folder(i).c_str(), "ramfs", 0, nullptr) == 0
                        : mount("tessaron-test", Folder(i).c_str(), "tmpfs", 0, size.c_str()) == 0;
                if (!mounted) return "skip: tmpfs or ramfs cannot be mounted here";
            }
            return body();
        });
        return result.value_or("no child");
    }

    std::string Folder(std::size_t i) const { return dir / std::string(1, char('a' + i)); }

    void Plan(std::uint32_t parts) {
        PlaceSource(s, dir, PatternBytes(parts * kPart, 3));
        s.m_strDestPath = Folder(0) + "/p";
        s.m_nMode = BySize;
        s.m_nUnit = Bytes;
        s.m_dPartSize = kPart;
        ResetProcessMemories();
    }

    SplitOutcome Run(SplitProgress* progress = nullptr) {
        return RunSplit(s, form, messages, files, cursor, progress, PartSelection{}, nullptr,
                        &media);
    }

    std::string Shown() const {
        std::string text;
        for (const auto& m : messages.shown) text += m.text + " | ";
        return text;
    }

    TempDir dir;
    SplitSettings s;
    StillForm form;
    RecordingMessages messages;
    NoCursor cursor;
    SplitFiles files;
    SplitMedia media;
};

TEST_F(SplitOnSmallDisks, TooLittleRoomIsRefusedBeforeAnyFileIsCreated) {
    Plan(3);
    // The script's block and three parts of ten blocks: 126,976 bytes in 64 KiB.
    const std::string result = InChild({64}, [&] {
        const SplitOutcome outcome = Run();
        return std::to_string(static_cast<int>(outcome)) + " " + Shown() + Listing(Folder(0));
    });
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, std::to_string(static_cast<int>(SplitOutcome::Refused)) + " " +
                          NoRoomMessage(Folder(0), 126976, 65536).text + " | ");
}

TEST_F(SplitOnSmallDisks, ASetThatReplacesOneOfTheSameNamesFitsWhereTwoWouldNot) {
    Plan(3);
    // 128 KiB hold one set of 126,976 bytes, not two.
    const std::string result = InChild({128}, [&] {
        std::string text;
        for (int run = 0; run < 2; ++run) text += std::to_string(static_cast<int>(Run())) + " ";
        return text + Shown() + Listing(Folder(0));
    });
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "0 0 p.aa 40000; p.ab 40000; p.ac 40000; p.bat " +
                          std::to_string(JoinScriptText("src.bin", "p", 3).size()) + "; ");
}

TEST_F(SplitOnSmallDisks, AFileSystemWithoutAFigureOfItsRoomIsNotRefused) {
    Plan(3);
    const std::string result = InChild({0}, [&] {
        const SplitOutcome outcome = Run();
        return std::to_string(static_cast<int>(outcome)) + " " + Shown() +
               std::to_string(FolderNames(Folder(0)).size());
    });
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "0 4");
}

// A cancel in the second folder removes what it wrote there; the first folder is complete
// and keeps its parts and script.
TEST_F(SplitOnSmallDisks, ACancelInTheSecondFolderLeavesTheFirstComplete) {
    Plan(5);
    const std::string result = InChild({128, 128}, [&] {
        media.continueIn = {Folder(1)};
        CancelInPart cancel(5);
        const SplitOutcome outcome = Run(&cancel);
        return std::to_string(static_cast<int>(outcome)) + " " + Shown() +
               std::to_string(media.finished) + " " + MediaCancelledMessage(media).text + " | " +
               Listing(Folder(0)) + "| " + Listing(Folder(1));
    });
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, std::to_string(static_cast<int>(SplitOutcome::Cancelled)) + " 1 " +
                          MessageWith(MessageId::CliCancelledMedia, {Folder(0)}).text +
                          " | p.aa 40000; p.ab 40000; p.ac 40000; p.bat " +
                          std::to_string(JoinScriptText("src.bin", "p", 5).size()) + "; | ");
}

// Asked for the next disk, a folder that holds parts of the set already and one without room
// for a part are refused, and asked for again, until the set is written.
TEST_F(SplitOnSmallDisks, TheNextFoldersAreAskedForUntilTheSetIsWritten) {
    Plan(5);
    const std::string result = InChild({128, 16, 64, 128}, [&] {
        QueuedFolders chooser;
        chooser.folders = {Folder(0), Folder(1), Folder(2), Folder(3)};
        media.chooser = &chooser;
        messages.QueueAnswer(MessageAnswer::Yes);
        const SplitOutcome outcome = Run();
        std::string text = std::to_string(static_cast<int>(outcome)) + " " + Shown();
        for (const std::int32_t first : chooser.asked) text += std::to_string(first) + " ";
        for (std::size_t i = 0; i < 4; ++i) text += "| " + Listing(Folder(i));
        return text;
    });
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    const std::string script = std::to_string(JoinScriptText("src.bin", "p", 5).size());
    // 128 KiB: the script and three parts; 64 KiB: the script and one part.
    const std::string expected =
        "0 " +
        MessageWith(MessageId::NoRoomContinue,
                    {Folder(0), std::to_string(4096 + 5 * 40960), "131072", "3", "5"})
            .text +
        " | " + MessageWith(MessageId::MediumUsedAlready, {Folder(0)}).text + " | " +
        NoRoomMessage(Folder(1), 4096 + 2 * 40960, 16384).text + " | " + "3 3 3 4 " +
        "| p.aa 40000; p.ab 40000; p.ac 40000; p.bat " + script + "; | | p.ad 40000; p.bat " +
        script + "; | p.ae 40000; p.bat " + script + "; ";
    EXPECT_EQ(result, expected);
}

// A chooser that takes the disk out and puts another in at the same folder.
class SwappedDisk : public NextFolderChooser {
public:
    explicit SwappedDisk(std::string folder) : m_folder(std::move(folder)) {}
    std::optional<std::string> ChooseNextFolder(std::int32_t) override {
        if (umount(m_folder.c_str()) != 0 ||
            mount("tessaron-test", m_folder.c_str(), "tmpfs", 0, "size=128k") != 0)
            return std::nullopt;
        return m_folder;
    }

private:
    std::string m_folder;
};

// With one port, the next stick comes in where the last one was: its folder is the same
// path, but another disk, which takes the next parts.
TEST_F(SplitOnSmallDisks, TheNextDiskMayComeInWhereTheLastOneWas) {
    Plan(5);
    const std::string result = InChild({128}, [&] {
        SwappedDisk chooser(Folder(0));
        media.chooser = &chooser;
        messages.QueueAnswer(MessageAnswer::Yes);
        const SplitOutcome outcome = Run();
        return std::to_string(static_cast<int>(outcome)) + " " +
               std::to_string(messages.shown.size()) + " " + Listing(Folder(0));
    });
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "0 1 p.ad 40000; p.ae 40000; p.bat " +
                          std::to_string(JoinScriptText("src.bin", "p", 5).size()) + "; ");
}

TEST_F(SplitOnSmallDisks, NoToTheQuestionWritesNothing) {
    Plan(5);
    const std::string result = InChild({128}, [&] {
        QueuedFolders chooser;
        media.chooser = &chooser;
        messages.QueueAnswer(MessageAnswer::No);
        const SplitOutcome outcome = Run();
        return std::to_string(static_cast<int>(outcome)) + " " + Listing(Folder(0));
    });
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, std::to_string(static_cast<int>(SplitOutcome::Declined)) + " ");
}

}  // namespace
}  // namespace tessaron::test
