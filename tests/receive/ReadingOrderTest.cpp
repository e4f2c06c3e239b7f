// The receiving side on a medium that serves one reader fastest: a FAT32 image mounted
// through FUSE, as many sticks are read, in a private mount namespace of a child process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ReceiveSets.h"
#include "platform/Medium.h"
#include "receive/Join.h"
#include "receive/ReadingOrder.h"
#include "receive/Verify.h"

namespace tessaron::test {
namespace {

// Why FUSE cannot be tried here, or nothing.
std::optional<std::string> NoFuse() {
    for (const char* tool : {"fusefat", "mformat", "mcopy"}) {
        if (std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) != 0)
            return std::string(tool) + " is not installed";
    }
    if (geteuid() != 0) return std::string("a private mount namespace needs root");
    const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) return std::string("/dev/fuse cannot be opened here");
    close(fuse);
    return std::nullopt;
}

class Verdicts : public VerifyObserver {
public:
    ProgressAnswer OnProgress(const ReceiveProgressReport&) override {
        return ProgressAnswer::Continue;
    }
    void OnVerified(const VerifiedFile& file) override { lines += file.line.text + "\n"; }
    std::string lines;
};

// Six parts of 1 MiB and a short one in the image, one of them damaged when asked; what
// the medium was taken for, the verify's lines and outcome, and the join's outcome and
// output, from inside the namespace.
std::string ReceiveFromFat32(const TempDir& dir, const std::string& source, bool damaged) {
    const std::string set = dir / "set";
    std::filesystem::create_directory(set);
    WriteSet(set, source, std::size_t{1} << 20, true);
    if (damaged) {
        std::string part = ReadFileBytes(set + "/p.ac");
        part[12345] = static_cast<char>(part[12345] ^ 1);
        WriteFileBytes(set + "/p.ac", part);
    }
    const std::string image = dir / "fat32.img";
    const std::string mountPoint = dir / "stick";
    std::filesystem::create_directory(mountPoint);
    WriteFileBytes(image, "");
    std::filesystem::resize_file(image, std::uintmax_t{64} << 20);
    if (std::system(("mformat -i " + image + " -F :: >/dev/null && mcopy -i " + image + " " + set +
                     "/* :: >/dev/null")
                        .c_str()) != 0)
        return "skip: mtools cannot make the image";
    std::optional<std::string> got = RunInChild([&] {
        if (!PrivateMounts()) return std::string("skip: no mount namespace here");
        if (std::system(
                ("fusefat -o ro " + image + " " + mountPoint + " >/dev/null 2>&1").c_str()) != 0)
            return std::string("skip: fusefat cannot mount here");
        std::string out;
        const MediumFacts facts = MediumOf(mountPoint);
        out += facts.fileSystem == FileSystemKind::User ? "FUSE" : "not FUSE";
        out += ReadsOf(facts) == MediumReads::OneAtATime ? ", one at a time" : ", several at once";
        out += ReadingLaneOf(mountPoint + "/p.aa") == facts.volume ? " in its lane\n" : "\n";
        const ReceivedSet received = SetIn(mountPoint);
        Verdicts verdicts;
        const std::string output = dir / "src.bin";
        const ReceiveResult verified = Verify(received, &verdicts, output);
        out += verdicts.lines + "verify " + std::to_string(static_cast<int>(verified.outcome));
        JoinRequest request;
        request.output = output;
        const JoinResult joined = Join(received, request, nullptr);
        out += ", join " + std::to_string(static_cast<int>(joined.outcome));
        if (joined.ok()) out += ReadFileBytes(output) == source ? ", rebuilt" : ", not rebuilt";
        umount2(mountPoint.c_str(), MNT_DETACH);
        return out;
    });
    return got.value_or("the child failed");
}

TEST(ReadingOrder, AFuseMountOfAFat32ImageIsReadOneAtATimeAndItsSetVerifiedAndJoined) {
    if (const auto why = NoFuse()) GTEST_SKIP() << *why;
    const std::string source = PatternBytes((std::size_t{6} << 20) + 54321, 5);
    // The rebuilt file is looked for where the join puts it.
    const auto lines = [](const TempDir& dir) {
        return "p.aa: OK\np.ab: OK\np.ac: OK\np.ad: OK\np.ae: OK\np.af: OK\np.ag: OK\n" +
               (dir / "src.bin") + ": missing\n";
    };
    {
        TempDir dir;
        const std::string got = ReceiveFromFat32(dir, source, false);
        if (got.starts_with("skip: ")) GTEST_SKIP() << got.substr(6);
        EXPECT_EQ(got, "FUSE, one at a time in its lane\n" + lines(dir) + "verify " +
                           std::to_string(static_cast<int>(ReceiveOutcome::Done)) + ", join " +
                           std::to_string(static_cast<int>(ReceiveOutcome::Done)) + ", rebuilt");
    }
    {
        // The join hashes the parts from its output here: a damaged part is named all the
        // same, and nothing is published.
        TempDir dir;
        std::string damagedLines = lines(dir);
        damagedLines.replace(damagedLines.find("p.ac: OK"), 8, "p.ac: FAILED");
        EXPECT_EQ(ReceiveFromFat32(dir, source, true),
                  "FUSE, one at a time in its lane\n" + damagedLines + "verify " +
                      std::to_string(static_cast<int>(ReceiveOutcome::Refused)) + ", join " +
                      std::to_string(static_cast<int>(ReceiveOutcome::Refused)));
        EXPECT_FALSE(PathExists(dir / "src.bin"));
    }
}

}  // namespace
}  // namespace tessaron::test
