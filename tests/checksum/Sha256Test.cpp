/*
 * Checks the hash against known digests, whole and in pieces, and then the hex conversion in both
 * directions, with malformed text giving no digest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "checksum/Sha256.h"

namespace tessaron {
namespace {

TEST(Sha256Test, KnownDigestsInOnePieceAndInMany) {
    EXPECT_EQ(ToHex(Sha256Of("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ToHex(Sha256Of("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // A million 'a' given in pieces of uneven sizes, some empty; Finish starts over.
    Sha256 hash;
    const std::string piece(9973, 'a');
    std::size_t given = 0;
    // The sizes go 0, 7919, 5865 (15838 - 9973), 3811 and so on, always below the piece's length;
    // the min cuts the last one so that exactly 1,000,000 bytes are given.
    for (std::size_t n = 0; given < 1000000; n = (n + 7919) % piece.size()) {
        const std::size_t size = std::min(n, 1000000 - given);
        hash.Update(piece.data(), size);
        given += size;
    }
    EXPECT_EQ(ToHex(hash.Finish()),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(hash.Finish(), Sha256Of(""));
}

TEST(Sha256Test, HexReadsBackEitherCaseAndRefusesAnythingElse) {
    const Sha256Digest digest = Sha256Of("abc");
    const std::string hex = ToHex(digest);
    EXPECT_EQ(DigestFromHex(hex), digest);
    std::string upper = hex;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(DigestFromHex(upper), digest);

    // Empty, 63 and 65 characters fail by length; the last two keep 64 characters, so only the bad
    // character at the start or end can refuse them.
    for (const std::string& bad :
         {std::string(), hex.substr(1), hex + "0", "g" + hex.substr(1), hex.substr(0, 63) + " "}) {
        EXPECT_FALSE(DigestFromHex(bad)) << bad;
    }
}

}  // namespace
}  // namespace tessaron
