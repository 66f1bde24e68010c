/*
 * Builds the tests' Ed25519 key pair with OpenSSL from a fixed 32-byte seed, and hands out its
 * public key and its signatures as base64. Both public functions rebuild the key through testKey
 * on every call, so they hold no state and may be called in any order.
 */
#include "tests/support/PublisherKey.h"

#include <openssl/evp.h>

#include <memory>

namespace {

// The private key (its 32-byte seed) of the key pair whose public key and a signature the README shows.
const QByteArray testSeed =
    QByteArray::fromBase64("MC4CAQAwBQYDK2VwBCIEIH3REyVHoMCbEbnccV1HnyihLEJ7bp/XlUJ2RL3rz+/a").right(32);

// The key is made from the last 32 bytes of testSeed's decoded base64, and the unique_ptr frees it
// with EVP_PKEY_free.
std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> testKey() {
    return {EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char*>(testSeed.constData()), 32),
            &EVP_PKEY_free};
}

} // namespace

QString testPublicKey() {
    const auto key = testKey();
    unsigned char raw[32];
    size_t length = sizeof raw;
    // An Ed25519 public key is 32 bytes, which gives 44 characters of base64.
    EVP_PKEY_get_raw_public_key(key.get(), raw, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), 32).toBase64());
}

QByteArray testSignature(const QByteArray& content) {
    const auto key = testKey();
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t length = sizeof signature;
    // Ed25519 takes no digest, so the digest type is null and the whole content is signed in one
    // EVP_DigestSign call. The 64-byte result is 88 characters in base64.
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(context.get(), signature, &length,
                   reinterpret_cast<const unsigned char*>(content.constData()),
                   static_cast<size_t>(content.size()));
    return QByteArray(reinterpret_cast<const char*>(signature), 64).toBase64();
}
