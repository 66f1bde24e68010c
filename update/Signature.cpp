/*
 * Decodes the publisher's Ed25519 key and signature from base64 and checks a signature with
 * OpenSSL. Both decoders go through decodeExactly, which accepts only one spelling per byte
 * string. verify rechecks the sizes, so it can take bytes from any source.
 */
#include "update/Signature.h"

#include <openssl/evp.h>

#include <memory>

namespace Signature {
namespace {

// Exactly the canonical base64 of size bytes: the one spelling that decodes to them and back.
std::optional<QByteArray> decodeExactly(const QString& text, qsizetype size) {
    // The round trip through Latin-1 rejects characters outside it, which toLatin1 would otherwise
    // turn into '?'.
    const QByteArray latin = text.toLatin1();
    if (QString::fromLatin1(latin) != text)
        return std::nullopt;
    // Aborting on errors rejects whitespace and stray characters instead of skipping them.
    const auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    // Re-encoding must give back the input, which rejects missing padding and non-zero unused
    // bits; 32 bytes encode to 44 characters ending in one '=', and 64 bytes to 88 ending in "==".
    if (!decoded || decoded.decoded.size() != size || decoded.decoded.toBase64() != latin)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

std::optional<QByteArray> decodePublicKey(const QString& base64) {
    return decodeExactly(base64, publicKeySize);
}

std::optional<QByteArray> decodeSignature(const QString& base64) {
    QString text = base64;
    // Only trailing space, tab and CR are dropped, such as a CRLF line leaves; leading blanks
    // still make the text invalid.
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t') ||
                               text.back() == QLatin1Char('\r')))
        text.chop(1);
    return decodeExactly(text, signatureSize);
}

bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
    if (publicKey.size() != publicKeySize || signature.size() != signatureSize)
        return false;
    // The deleters free the key and the context on every return path.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                    static_cast<size_t>(publicKey.size())),
        &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 takes no digest, hence the null message digest, and it is verified in one
    // EVP_DigestVerify call with no update steps.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only a return of 1 counts; 0 and negative error values both mean not verified.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            static_cast<size_t>(message.size())) == 1;
}

} // namespace Signature
