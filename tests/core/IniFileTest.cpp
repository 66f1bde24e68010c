#include "TestSupport.h"

#include "files/IniFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadsLikeTheWindowsProfileFunctions) {
    const IniFile ini(QByteArray("top=ignored\r\n[Config]\r\nPin=1234\r\npin=5678\r\n Spaced = value \r\n"
                                 "noequals\r\n[OTHER]\rA=1\rB=\r[config]\nLATE=yes\n\xB9=\xE6\n"));
    EXPECT_EQ(ini.readString("CONFIG", "PIN", "d"), QStringLiteral("1234")); // case-blind, first wins
    EXPECT_EQ(ini.readString("config", "spaced", "d"), QStringLiteral(" value "));
    EXPECT_EQ(ini.readString("OTHER", "a", "d"), QStringLiteral("1"));       // CR alone ends a line
    EXPECT_EQ(ini.readString("OTHER", "B", "d"), QString(""));               // present but empty
    EXPECT_EQ(ini.readString("CONFIG", "LATE", "d"), QStringLiteral("yes")); // repeated section continues
    EXPECT_EQ(ini.readString("CONFIG", "ą", "d"), QStringLiteral("ć"));      // Windows-1250 on disk
    EXPECT_EQ(ini.readString("CONFIG", "Ą", "d"), QStringLiteral("ć"));      // case-blind beyond ASCII too
    EXPECT_EQ(ini.readString("CONFIG", "noequals", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.readString("", "top", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.readString("MISSING", "x", "d"), QStringLiteral("d"));
}

TEST(IniFile, WritesInPlaceAndKeepsEveryOtherLine) {
    IniFile ini(QByteArray("; comment\r\n[A]\r\nx=1\r\n\r\nforeign=keep\r\n\r\n[B]\r\ny=2\r\n"));
    ini.writeString("a", "X", "10");  // replaces in place, keeps the original spelling of the section
    ini.writeString("A", "new", "n"); // goes after the section's last line, before the blank lines
    ini.writeString("B", "z", "3");
    ini.writeString("C", "w", "ż");
    ini.writeString("A", "another", "m");
    EXPECT_EQ(ini.content(),
              QByteArray("; comment\r\n[A]\r\nX=10\r\n\r\nforeign=keep\r\nnew=n\r\nanother=m\r\n\r\n"
                         "[B]\r\ny=2\r\nz=3\r\n[C]\r\nw=\xBF\r\n"));
    EXPECT_EQ(ini.readString("A", "another", "d"), QStringLiteral("m"));
    EXPECT_EQ(ini.readString("B", "y", "d"), QStringLiteral("2"));
}

TEST(IniFile, SaveReplacesTheWholeFileOrNothing) {
    const QString path = writeTempFile(QStringLiteral("settings.ini"), "[S]\r\nold=1\r\n");
    auto ini = IniFile::load(path);
    ASSERT_TRUE(ini);
    ini->writeString("S", "port", "COM7");
    QString error;
    ASSERT_TRUE(ini->save(path, &error)) << error.toStdString();
    EXPECT_EQ(IniFile::load(path)->readString("s", "PORT", "d"), QStringLiteral("COM7"));

    EXPECT_FALSE(ini->save(tempPath(QStringLiteral("no/such/folder/x.ini")), &error));
    EXPECT_FALSE(error.isEmpty());

    EXPECT_TRUE(IniFile::load(tempPath(QStringLiteral("missing.ini")))); // a missing file is an empty one
    EXPECT_FALSE(IniFile::load(tempPath(QString()), &error));            // a folder cannot be read
}

} // namespace
