#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The publisher's signature of a program file: pure Ed25519 (no context, no prehash) over the file's exact
// bytes, as "openssl pkeyutl -sign -rawin" and libsodium's crypto_sign_detached make it.
namespace Signature {

constexpr qsizetype publicKeySize = 32;
constexpr qsizetype signatureSize = 64;

// The raw 32 bytes of a public key from standard padded base64 (44 characters); nothing when the text is
// anything else.
std::optional<QByteArray> decodePublicKey(const QString& base64);
// The 64 bytes of a signature from standard padded base64 on one line (88 characters; trailing blanks and
// CR ignored); nothing when the text is anything else.
std::optional<QByteArray> decodeSignature(const QString& base64);
// True when signature is the key's signature of message.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

} // namespace Signature
