/*
 * Keeps an INI file as its list of text lines plus an index from case-insensitive section and key
 * names to line numbers. The constructor decodes Windows-1250, turns every line end into LF and
 * builds the index. readString looks names up through the index, and writeString edits lines in
 * place or inserts new ones while shifting the stored line numbers. content re-encodes the lines
 * with CR LF, and save replaces the file through QSaveFile. Name's equality and qHash fold case
 * the same way, as QHash requires.
 */
#include "files/IniFile.h"

#include "common/Cp1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

IniFile::IniFile(const QByteArray& content) {
    QString text = cp1250::decode(content);
    // CR LF is replaced before a lone CR; in the other order each CR LF would become two line ends
    // and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = text.split(QLatin1Char('\n'));
    // A final line end leaves an empty last element after split. Dropping it keeps content() from
    // adding a blank line on every save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    index();
}

std::optional<IniFile> IniFile::load(const QString& path, QString* error) {
    QFile file(path);
    // A missing file gives an empty IniFile, not an error, so the writer can create a new file.
    if (!file.exists())
        return IniFile();
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return IniFile(content);
}

namespace {

// ASCII letters are folded directly and other characters through Unicode case folding. Both
// operator== and qHash use this, so names that compare equal also hash equal.
char16_t folded(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128)
        return u >= 'A' && u <= 'Z' ? static_cast<char16_t>(u + ('a' - 'A')) : u;
    return c.toCaseFolded().unicode();
}

} // namespace

bool operator==(const IniFile::Name& a, const IniFile::Name& b) {
    // Sizes can be compared before folding because folding works one character at a time and never
    // changes the length.
    if (a.text.size() != b.text.size())
        return false;
    for (qsizetype k = 0; k < a.text.size(); ++k)
        if (folded(a.text[k]) != folded(b.text[k]))
            return false;
    return true;
}

std::size_t qHash(const IniFile::Name& name, std::size_t seed) {
    std::size_t hash = 14695981039346656037ull ^ seed; // FNV-1a over the folded characters
    for (const QChar c : name.text)
        hash = (hash ^ folded(c)) * 1099511628211ull;
    return hash;
}

namespace {

// "[name]" with blanks around allowed; the name is what stands between the brackets.
std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return t.mid(1, t.size() - 2).trimmed();
}

} // namespace

void IniFile::index() {
    sections.clear();
    // Lines before the first section header belong to no section and are not indexed.
    Section* current = nullptr;
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (const auto name = sectionName(line)) {
            const Name section{*name};
            // A repeated section continues the first one for reading; new keys go after its last line.
            const bool repeated = sections.contains(section);
            current = &sections[section];
            if (!repeated)
                current->header = n;
            current->lastLine = n;
            continue;
        }
        if (!current)
            continue;
        // Only non-blank lines extend a section, so new keys are inserted before a section's
        // trailing blank lines.
        if (!line.trimmed().isEmpty())
            current->lastLine = n;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no '=', a line starting with '=', and a comment line starting with ';' are
        // not keys.
        if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';')))
            continue;
        const Name key{line.left(eq).trimmed()};
        // Only the first occurrence of a key is indexed, so reads and writes both use the first of
        // any duplicates.
        if (!key.text.isEmpty() && !current->keys.contains(key))
            current->keys.insert(key, n);
    }
}

bool IniFile::hasSection(const QString& section) const {
    return sections.contains(Name{section});
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const auto s = sections.constFind(Name{section});
    if (s == sections.constEnd())
        return fallback;
    const auto k = s->keys.constFind(Name{key});
    if (k == s->keys.constEnd())
        return fallback;
    const QString& line = lines[*k];
    // The value is everything after the first '=', untrimmed; e.g. "PIN = 12 " gives " 12 ".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const {
    bool isNumber = false;
    const int value = readString(section, key, QString()).trimmed().toInt(&isNumber);
    return isNumber ? value : fallback;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString entry = key + QLatin1Char('=') + value;
    auto s = sections.find(Name{section});
    if (s == sections.end()) {
        // A new section goes at the end of the file, with its first key on the next line.
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        Section added;
        added.header = static_cast<int>(lines.size() - 2);
        added.lastLine = static_cast<int>(lines.size() - 1);
        added.keys.insert(Name{key}, added.lastLine);
        sections.insert(Name{section}, added);
        return;
    }
    if (const auto k = s->keys.constFind(Name{key}); k != s->keys.constEnd()) {
        lines[*k] = entry;
        return;
    }
    // The new entry goes right after the section's last non-blank line; for a repeated section,
    // that line is in its last block.
    const int at = s->lastLine + 1;
    lines.insert(at, entry);
    // Every line from the insertion on moved down by one.
    for (auto& other : sections) {
        if (other.header >= at)
            ++other.header;
        if (other.lastLine >= at)
            ++other.lastLine;
        for (auto& line : other.keys)
            if (line >= at)
                ++line;
    }
    s->lastLine = at;
    s->keys.insert(Name{key}, at);
}

QByteArray IniFile::content() const {
    QByteArray out;
    for (const QString& line : lines)
        out += cp1250::encode(line) + "\r\n";
    return out;
}

bool IniFile::save(const QString& path, QString* error) const {
    // Replacing the file by renaming would pass over a file the user made read-only; refuse as writing would.
    if (const QFileInfo existing(path); existing.exists() && !existing.isWritable()) {
        if (error)
            *error = QStringLiteral("Brak prawa zapisu: %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    // The three steps short-circuit, so errorString reports the first step that failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(content()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
