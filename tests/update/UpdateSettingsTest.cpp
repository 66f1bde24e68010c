/*
 * Checks UpdateSettings::load, both that it falls back to its defaults when the file or its update
 * keys are missing or unusable and that it reads every key of the update section when they are
 * given.
 */
#include "update/UpdateSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(UpdateSettings, MissingFileAndKeysKeepTheDefaults) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ZKPROG.INI"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // port under SETTINGS belongs to another section, and port=abc is not a number, so the
    // expected port stays 21.
    file.write("[SETTINGS]\r\nport=COM3\r\n[UPDATE]\r\nport=abc\r\n");
    file.close();

    // A missing file and a file with no usable update keys must give the same defaults.
    for (const QString& path : {dir.filePath(QStringLiteral("missing.ini")), ini}) {
        const UpdateSettings s = UpdateSettings::load(path);
        EXPECT_EQ(s.host, QStringLiteral("ftp.ravikel.example"));
        EXPECT_EQ(s.port, 21);
        EXPECT_EQ(s.user, QStringLiteral("ravikel"));
        EXPECT_EQ(s.password, QStringLiteral("ravikel"));
        EXPECT_FALSE(s.tlsRequired);
        EXPECT_TRUE(s.caFile.isEmpty());
        EXPECT_EQ(s.publicKey, UpdateSettings::builtInPublicKey);
    }
}

TEST(UpdateSettings, ReadsSectionUpdate) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ZKPROG.INI"));
    const struct {
        const char* tls;
        bool required;
    } cases[] = {{"required", true}, {"REQUIRED", true}, {"offered", false}, {"yes", false}};
    for (const auto& c : cases) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QByteArray(
                "[update]\r\nHOST=updates.example.org\r\nport=2121\r\nuser=jan\r\npassword=tajne\r\n"
                "cafile=/etc/zk/ca.pem\r\npublickey= oljMGae0Yn/5gnOd5un2GnLkIBWIOi22qiLsZAZAf7I= \r\ntls=") +
            c.tls + "\r\n");
        file.close();

        const UpdateSettings s = UpdateSettings::load(ini);
        EXPECT_EQ(s.host, QStringLiteral("updates.example.org"));
        EXPECT_EQ(s.port, 2121);
        EXPECT_EQ(s.user, QStringLiteral("jan"));
        EXPECT_EQ(s.password, QStringLiteral("tajne"));
        EXPECT_EQ(s.caFile, QStringLiteral("/etc/zk/ca.pem"));
        EXPECT_EQ(s.publicKey, QStringLiteral("oljMGae0Yn/5gnOd5un2GnLkIBWIOi22qiLsZAZAf7I="));
        EXPECT_EQ(s.tlsRequired, c.required) << c.tls;
    }
}
