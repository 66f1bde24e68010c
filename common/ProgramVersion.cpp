/*
 * Compares dotted versions part by part as numbers, after checking each against a pattern; the
 * program's own version comes from a macro.
 */
#include "common/ProgramVersion.h"

#include <QList>
#include <QRegularExpression>

#include <optional>

namespace {

std::optional<QList<qulonglong>> dottedNumbers(const QString& version) {
    // One to eight parts of at most nine digits each, so every part fits a qulonglong and the
    // conversion cannot fail; "1.", "v2" or "1.2-beta" do not match.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,7}$"));
    if (!dotted.match(version).hasMatch())
        return std::nullopt;
    QList<qulonglong> parts;
    for (const QString& part : version.split(QLatin1Char('.')))
        parts << part.toULongLong();
    return parts;
}

} // namespace

QString programVersion() {
    // The text comes from the ZKPROG_VERSION macro.
    return QStringLiteral(ZKPROG_VERSION);
}

bool isNewerVersion(const QString& candidate, const QString& own) {
    const auto newer = dottedNumbers(candidate);
    const auto current = dottedNumbers(own);
    if (!newer || !current)
        return false;
    // value(n) gives 0 past the end, so "2.0" against "2" is equal and false, while "1.10" against
    // "1.9" stops at 10 > 9 and is true.
    for (qsizetype n = 0; n < std::max(newer->size(), current->size()); ++n) {
        const qulonglong a = newer->value(n), b = current->value(n);
        if (a != b)
            return a > b;
    }
    return false;
}
