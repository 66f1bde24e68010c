// The publisher's signature: the README's test vector, and which texts are taken as a key or a signature.
#include "update/Signature.h"

#include <gtest/gtest.h>

namespace {

// The README's test vector: the public key, the file's bytes and the signature, as the publisher's commands
// made them.
const QString vectorKey = QStringLiteral("oljMGae0Yn/5gnOd5un2GnLkIBWIOi22qiLsZAZAf7I=");
const QByteArray vectorFile = "zkprog test vector\n";
const QString vectorSignature = QStringLiteral(
    "KAbHrw4MVHzVNysApEAJob8+CkW36IoROD2SjEpczaCpgxVPU2sEcElC0ztI1DeqvfEDUwGyoWpE9E8r+UyYCg==");

} // namespace

// Both texts must decode first; if either fails to decode, the test stops before verify is called.
TEST(Signature, ReadmeVectorVerifiesAndNothingElseDoes) {
    const auto key = Signature::decodePublicKey(vectorKey);
    const auto signature = Signature::decodeSignature(vectorSignature);
    ASSERT_TRUE(key && signature);
    EXPECT_TRUE(Signature::verify(*key, vectorFile, *signature));

    // Each variant changes exactly one thing: the file's first byte, its final newline dropped,
    // one bit of signature byte 10, or one bit of key byte 0. Every variant must fail.
    QByteArray otherFile = vectorFile;
    otherFile[0] = 'Z';
    QByteArray otherSignature = *signature;
    otherSignature[10] = static_cast<char>(otherSignature[10] ^ 1);
    QByteArray otherKey = *key;
    otherKey[0] = static_cast<char>(otherKey[0] ^ 1);
    EXPECT_FALSE(Signature::verify(*key, otherFile, *signature));
    EXPECT_FALSE(Signature::verify(*key, vectorFile.chopped(1), *signature));
    EXPECT_FALSE(Signature::verify(*key, vectorFile, otherSignature));
    EXPECT_FALSE(Signature::verify(otherKey, vectorFile, *signature));
}

TEST(Signature, OnlyTheExactBase64IsTaken) {
    const struct {
        const char* name;
        QString text;
        bool taken;
    } signatures[] = {
        {"as given", vectorSignature, true},
        {"trailing blanks and CR", vectorSignature + QStringLiteral(" \t\r"), true},
        {"leading blank", QLatin1Char(' ') + vectorSignature, false},
        {"unpadded", vectorSignature.chopped(2), false},
        {"a byte short", QString::fromLatin1(QByteArray(63, 'a').toBase64()), false},
        {"a byte long", QString::fromLatin1(QByteArray(65, 'a').toBase64()), false},
        {"not base64", QString(88, QLatin1Char('!')), false},
        {"URL alphabet", QString(vectorSignature).replace('+', '-'), false},
        {"empty", QString(), false},
    };
    // Trailing blanks and CR are accepted, but a leading blank is not. The decoded length must be
    // exactly 64 bytes, so base64 of 65 bytes is refused even though its 88 characters match the
    // length of a valid signature text.
    for (const auto& c : signatures)
        EXPECT_EQ(Signature::decodeSignature(c.text).has_value(), c.taken) << c.name;

    // A public key allows no trailing blank, and the 64-byte signature is refused as a key.
    EXPECT_TRUE(Signature::decodePublicKey(vectorKey));
    EXPECT_FALSE(Signature::decodePublicKey(vectorKey + QLatin1Char(' ')));
    EXPECT_FALSE(Signature::decodePublicKey(vectorSignature));
    EXPECT_FALSE(Signature::decodePublicKey(QString()));
}
