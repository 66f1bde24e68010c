#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// An INI file with the manners of the Windows profile functions: section and key names match regardless of
// case, the first of duplicate keys counts, a written key replaces its value in place, every other line stays
// as it was, a new key goes to the end of its section and a new section to the end of the file. Text is
// Windows-1250 on disk; CR LF, LF and CR alone all end a line.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QByteArray& content);

    // Reads a file; a missing file is an empty one. Fails (with the system's reason) when the file exists but
    // cannot be read.
    static std::optional<IniFile> load(const QString& path, QString* error = nullptr);

    bool hasSection(const QString& section) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // A whole number; fallback when the key is missing or its value (spaces aside) is not one.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    void writeString(const QString& section, const QString& key, const QString& value);

    // The whole file, lines ended by CR LF.
    QByteArray content() const;
    // Writes the file whole: into a temporary file beside it, renamed over the old one, so that a failure
    // leaves the old file untouched.
    bool save(const QString& path, QString* error = nullptr) const;

    // A section or key name, equal to another regardless of case; looking one up copies nothing.
    struct Name {
        QString text;
        friend bool operator==(const Name& a, const Name& b);
    };

private:
    struct Section {
        int header = -1;       // line of "[name]", -1 for keys before any section
        int lastLine = -1;     // last line that belongs to the section
        QHash<Name, int> keys; // key -> line
    };

    void index();

    QStringList lines;
    QHash<Name, Section> sections;
};

std::size_t qHash(const IniFile::Name& name, std::size_t seed = 0);
