#include "user_characters.h"

#include <QTextBoundaryFinder>

namespace {

// Calls `visit(start, length)` for each character until it returns false.
template<typename Visit>
void forEachCharacter(const QString &text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (!visit(start, end - start))
            return;
        start = end;
    }
}

} // namespace

QStringList userCharacters(const QString &text)
{
    QStringList characters;
    forEachCharacter(text, [&](qsizetype start, qsizetype length) {
        characters.append(text.mid(start, length));
        return true;
    });
    return characters;
}

qsizetype userCharacterCount(const QString &text)
{
    qsizetype count = 0;
    forEachCharacter(text, [&](qsizetype, qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QString leftUserCharacters(const QString &text, qsizetype count)
{
    qsizetype kept = 0;
    qsizetype end = 0;
    forEachCharacter(text, [&](qsizetype start, qsizetype length) {
        if (kept == count)
            return false;
        ++kept;
        end = start + length;
        return true;
    });
    return text.left(end);
}
