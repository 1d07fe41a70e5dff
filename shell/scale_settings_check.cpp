// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "scale_settings_check.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pimarok {

namespace {

// Read as Qt reads it: QString::toDouble(), which takes "nan" and "inf" too.
bool isSaneScale(QStringView text)
{
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok && std::isfinite(factor) && factor >= ScaleSettingsCheck::SmallestScale
        && factor <= ScaleSettingsCheck::LargestScale;
}

// Qt splits the list at ';' and takes what follows the last '=' of an entry
// as its factor; an empty entry, as after a trailing ';', is no entry.
bool isSaneScreenList(const QString &list)
{
    const QStringList entries = list.split(u';');
    for (const QString &entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype equals = entry.lastIndexOf(u'=');
        if (!isSaneScale(equals < 0 ? QStringView(entry) : QStringView(entry).sliced(equals + 1)))
            return false;
    }
    return true;
}

// Read as Qt reads it: qEnvironmentVariableIntValue(), any base.
bool isSaneFontDpi(const QString &text)
{
    bool ok = false;
    const int dpi = text.trimmed().toInt(&ok, 0);
    return ok && dpi >= ScaleSettingsCheck::SmallestFontDpi && dpi <= ScaleSettingsCheck::LargestFontDpi;
}

[[noreturn]] void fail(const char *name, const QString &value, const QString &wanted)
{
    const QString line = QStringLiteral("pimarok: %1=%2 is no scale the window can be shown at: set %3, or unset %1.\n")
                             .arg(QLatin1StringView(name), value, wanted);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::exit(1);
}

} // namespace

void ScaleSettingsCheck::run()
{
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
    if (!scale.isEmpty() && !isSaneScale(scale))
        fail("QT_SCALE_FACTOR", scale, QStringLiteral("a number from 0.25 to 8, such as 1.5"));
    const QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    if (!screens.isEmpty() && !isSaneScreenList(screens))
        fail("QT_SCREEN_SCALE_FACTORS", screens,
             QStringLiteral("numbers from 0.25 to 8 separated by ';', each alone or after a screen's name and '=', "
                            "such as 1;2 or HDMI-1=1.5"));
    const QString dpi = qEnvironmentVariable("QT_FONT_DPI");
    if (!dpi.isEmpty() && !isSaneFontDpi(dpi))
        fail("QT_FONT_DPI", dpi, QStringLiteral("a whole number of dots per inch from 24 to 768, such as 120"));
}

} // namespace pimarok
