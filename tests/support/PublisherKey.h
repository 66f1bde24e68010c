#pragma once

#include <QByteArray>
#include <QString>

// The publisher's key pair of the tests (the README's test vector key): the public key as base64, and a
// signature of content as base64, made with OpenSSL as the publisher's commands make it.
QString testPublicKey();
QByteArray testSignature(const QByteArray& content);
