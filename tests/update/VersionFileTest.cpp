// Whether the server's program is newer: dotted numbers compared as numbers, and the count above the own
// build.
#include "update/VersionFile.h"
#include "common/ProgramVersion.h"
#include "files/IniFile.h"

#include <gtest/gtest.h>

// "1.10" beating "1.9" shows parts are compared as numbers, and "1.9.0" equals "1.9"; a suffix, an
// empty string, a trailing dot, a leading space or a part too large is never newer.
TEST(VersionFile, VersionsCompareAsDottedNumbers) {
    const struct {
        const char* candidate;
        const char* own;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true},  {"2", "1.9", true},       {"1.9.1", "1.9", true},
        {"1.9", "1.9", false},  {"1.9.0", "1.9", false},  {"1.8", "1.9", false},
        {"01.10", "1.9", true}, {"1.9-rc", "1.9", false}, {"", "1.9", false},
        {"2.", "1.9", false},   {" 2.0", "1.9", false},   {"99999999999.0", "1.9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNewerVersion(QString::fromLatin1(c.candidate), QString::fromLatin1(c.own)), c.newer)
            << c.candidate << " against " << c.own;
}

// An offer needs count above two and a version newer than programVersion(); a file with no version
// offers nothing.
TEST(VersionFile, OffersOnlyANewerVersionWithACountAboveTwo) {
    const QString newer = QStringLiteral("9.0");
    const struct {
        QByteArray content;
        bool offered;
    } cases[] = {
        {"[file]\r\ncount=3\r\nversion=" + newer.toLatin1(), true},
        {"[file]\r\ncount=2\r\nversion=" + newer.toLatin1(), false},
        {"[file]\r\ncount=3\r\nversion=" + programVersion().toLatin1(), false},
        {"[file]\r\ncount=3\r\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionFile::read(IniFile(c.content)).offersNewer(), c.offered) << c.content.constData();
}
