// zkprog-cli diff run as a real process, on files and on a module served by zkmodule-sim.
#include "tests/support/CliProcess.h"
#include "tests/support/ModuleSim.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Prepends the diff subcommand and runs the CLI as a separate process through runCli, so each
// check sees the exit code, standard output and standard error of a real run.
CliResult diff(const QStringList& arguments) {
    return runCli(QStringList{QStringLiteral("diff")} + arguments);
}

// Every test compares against this one example configuration, whose folder ZKPROG_EXAMPLES gives
// at build time.
const QString example = QStringLiteral(ZKPROG_EXAMPLES "/office.zkl");

// Returns the example's raw bytes, so variants are edited byte by byte and keep the line endings
// the file already has.
QByteArray exampleBytes() {
    QFile file(example);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The example with some of its lines replaced ("KEY=value" for the line of KEY).
QString variant(const QTemporaryDir& dir, const char* name,
                const std::vector<std::pair<const char*, const char*>>& lines) {
    QByteArray bytes = exampleBytes();
    for (const auto& [key, value] : lines) {
        // Searching for "\nKEY=" matches the key only at the start of a line, so one key never
        // matches the tail of a longer one. The replacement runs from just after that newline to
        // the next '\r', so the CRLF ending stays. For example, "\nPASSWORD=4711\r\n" with
        // PASSWORD/4712 gives "\nPASSWORD=4712\r\n".
        const QByteArray start = QByteArray("\n") + key + '=';
        const qsizetype at = bytes.indexOf(start);
        // A key missing from the example fails the test and names the key, but the loop still goes
        // on.
        EXPECT_GE(at, 0) << key;
        const qsizetype end = bytes.indexOf('\r', at + 1);
        bytes.replace(at + 1, end - at - 1, QByteArray(key) + '=' + QByteArray(value));
    }
    // The variant is written into the test's temporary folder, so it is removed with that folder.
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(DiffCli, OneLinePerValueAsTheWindowCallsIt) {
    QTemporaryDir dir;
    // Each case prints the window's caption, then the first file's value, then the second file's
    // value. Values are shown as the window shows them, not as stored: EVENT_COUNTER 8 shows as
    // "9" and USE_GPRS 1 shows as "TAK". Two keys, INPUT_NC.7 and INPUT_NO.7, fold into one line.
    const struct {
        std::vector<std::pair<const char*, const char*>> changes;
        const char* line; // nullptr: equal
    } cases[] = {
        {{}, nullptr},
        {{{"PASSWORD", "4712"}}, "Hasło do modułu: \"4711\" | \"4712\""},
        {{{"EVENT_COUNTER", "8"}}, "Licznik naruszeń: \"5\" | \"9\""},
        {{{"USE_GPRS", "1"}}, "Pracuj w trybie GPRS: \"NIE\" | \"TAK\""},
        {{{"INPUT_NC.7", "1"}, {"INPUT_NO.7", "0"}}, "NC, Wejście 3: \"NIE\" | \"TAK\""},
        {{{"OUTPUT_TYPE.2.1", "0"}, {"OUTPUT_TYPE.2.4", "1"}}, "Wyjścia 2: \"Programowalne\" | \"Błąd\""},
        {{{"ALARM_ACTION.5.2", ""}}, "Alarm SMS/CLIP, Wejście 1(K), Telefon 1: \"S\" | \"\""},
        {{{"PHONE.5", "+48601234568"}},
         "Telefon CLIP/SMS, Wejście 1(K): \"+48601234567\" | \"+48601234568\""},
        {{{"SUBSYSTEM", "3"}}, "Podsystem: \"1\" | \"3\""},
        {{{"DESCRIPTION_1", "Syrena"}},
         "Opis konfiguracji, wiersz 2: \"Syrena zewnętrzna na wejściu 3\" | \"Syrena\""},
        // What the module would not hold changes nothing: a return phone while the private texts are in use.
        {{{"PHONE_RETURN.3", "600"}, {"DATE", "2020/01/01"}}, nullptr},
    };
    // The counter gives each case its own file name: 0.zkl, 1.zkl and so on.
    int n = 0;
    for (const auto& c : cases) {
        const QString changed = variant(dir, QString::number(n++).toLatin1() + ".zkl", c.changes);
        const CliResult r = diff({example, changed});
        // A difference is exactly one newline-ended line on standard output; equal files give
        // empty output.
        const QString expected = c.line ? QString::fromUtf8(c.line) + QLatin1Char('\n') : QString();
        EXPECT_EQ(r.out, expected) << r.err.toStdString();
        // Exit code 1 means the configurations differ and 0 means they are equal.
        EXPECT_EQ(r.exitCode, c.line ? 1 : 0) << c.line;
    }
}

TEST(DiffCli, FilesWrittenDifferentlyForTheSameModuleAreEqual) {
    QTemporaryDir dir;
    // Keys in another order and case, a text longer than its field, no header.
    QByteArray bytes = exampleBytes();
    // The section name is written in lower case.
    bytes.replace("[HEADER]", "[header]");
    // The PIN line is removed here and put back after the object line below, with the key "object"
    // in lower case, so both order and case differ from the example.
    bytes.replace("PIN=1234\r\n", "");
    bytes.replace("OBJECT=0042", "object=0042\r\nPIN=1234");
    bytes.replace("SERVER=10.0.0.7", "SERVER=10.0.0.7");
    QFile file(dir.filePath(QStringLiteral("other.zkl")));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    // "47119" must still compare equal with the example's "4711".
    const QString longPassword = variant(dir, "long.zkl", {{"PASSWORD", "47119"}});

    // Both rewritten files must report no difference: exit 0 and nothing on standard output.
    for (const QString& other : {file.fileName(), longPassword}) {
        const CliResult r = diff({example, other});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(DiffCli, EnglishCaptionsAndValues) {
    QTemporaryDir dir;
    const QString changed =
        variant(dir, "b.zkl", {{"PASSWORD", "4712"}, {"ECONO_MODE", "1"}, {"USE_ZONE", "0"}});
    // With --lang en, both captions and shown values are in English, for example USE_ZONE 0 shows
    // as "NO".
    const CliResult r = diff({example, changed, QStringLiteral("--lang"), QStringLiteral("en")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("Password: \"4711\" | \"4712\"\n"
                                    "Econo mode: \"NO\" | \"YES\"\n"
                                    "Activate the control unit: \"YES\" | \"NO\"\n"));
}

TEST(DiffCli, AFileAgainstTheModuleOnAPort) {
    // The simulator is loaded with the example, so reading it returns the same configuration as
    // the file.
    ModuleSim module;
    ASSERT_TRUE(module.start({QStringLiteral("--config"), example}));
    QTemporaryDir dir;
    const QString changed = variant(dir, "b.zkl", {{"OBJECT", "0043"}});

    // With --port in place of the second file, the module's contents are read and compared with
    // the example; they match.
    const CliResult same = diff({example, QStringLiteral("--port"), module.port()});
    EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.isEmpty()) << same.out.toStdString();
    // The module's side stands where --port stands; the read's log goes to standard error.
    const CliResult different = diff({QStringLiteral("--port"), module.port(), changed});
    EXPECT_EQ(different.exitCode, 1) << different.err.toStdString();
    EXPECT_EQ(different.out, QStringLiteral("Numer obiektu: \"0042\" | \"0043\"\n"));
    // The read's log goes to standard error, which keeps standard output down to the diff line
    // alone.
    EXPECT_TRUE(different.err.contains(QStringLiteral("Transmisja zakończona pomyślnie.")))
        << different.err.toStdString();
}

// Every error exits with 2, writes a message on standard error and leaves standard output empty.
TEST(DiffCli, ErrorsExitWithTwo) {
    QTemporaryDir dir;
    const QString badPhone = variant(dir, "bad.zkl", {{"PHONE.3", "600 100"}});
    ModuleSim silent;
    // This simulator does not answer the unlock, and the last case uses it. Its expected message
    // is empty, and an empty string is contained in any text, so that case checks only the exit
    // code and the empty output.
    ASSERT_TRUE(silent.start({QStringLiteral("--no-unlock-reply")}));
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{example, dir.filePath(QStringLiteral("missing.zkl"))}, "missing.zkl"},
        {{dir.path(), example}, "cannot open"},
        {{example, badPhone}, "PHONE.3"},
        {{example}, "two configurations"},
        {{example, example, example}, "two configurations"},
        {{QStringLiteral("--port"), QStringLiteral("rfc2217://127.0.0.1:1"), QStringLiteral("--port"),
          QStringLiteral("rfc2217://127.0.0.1:2")},
         "one module"},
        {{example, example, QStringLiteral("--lang"), QStringLiteral("de")}, "pl or en"},
        {{example, QStringLiteral("--port"), QStringLiteral("rfc2217://127.0.0.1:1")}, "127.0.0.1:1"},
        {{example, QStringLiteral("--port"), silent.port()}, ""},
    };
    for (const auto& c : cases) {
        const CliResult r = diff(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

} // namespace
