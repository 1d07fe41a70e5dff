// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "scale_settings_check.h"

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#if defined(PIMAROK_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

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

// Control, format and separator characters: none belongs in a number, and
// printed raw they could start a line of their own or steer the terminal.
bool isControl(QChar unit)
{
    switch (unit.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool holdsControls(const QString &value) { return std::any_of(value.cbegin(), value.cend(), isControl); }

// A value as it can be printed on one line: controls and the backslash as escapes.
QString printable(const QString &value)
{
    QString shown;
    for (const QChar unit : value) {
        if (unit == u'\\')
            shown += QStringLiteral("\\\\");
        else if (isControl(unit))
            shown += unit.unicode() < 0x100
                ? QStringLiteral("\\x%1").arg(uint(unit.unicode()), 2, 16, QLatin1Char('0'))
                : QStringLiteral("\\u%1").arg(uint(unit.unicode()), 4, 16, QLatin1Char('0'));
        else
            shown += unit;
    }
    return shown;
}

[[noreturn]] void say(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::exit(1);
}

[[noreturn]] void fail(const char *name, const QString &value, const QString &wanted)
{
    say(QStringLiteral("pimarok: %1=%2 is no scale the window can be shown at: set %3, or unset %1.\n")
            .arg(QLatin1StringView(name), printable(value), wanted));
}

// The factors of a sane screen list, 1 for an empty one.
QList<double> screenFactors(const QString &list)
{
    QList<double> factors;
    for (const QStringList entries = list.split(u';'); const QString &entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype equals = entry.lastIndexOf(u'=');
        factors.append((equals < 0 ? QStringView(entry) : QStringView(entry).sliced(equals + 1)).toDouble());
    }
    if (factors.isEmpty())
        factors.append(1);
    return factors;
}

} // namespace

namespace {

// Judges the settings as Qt combines them; `xftDpi` is the X server's
// Xft.dpi resource where there is one (a null string before the display is
// reached). Returns when they are sane; otherwise prints why and exits.
void judge(const QString &xftDpi)
{
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
    const QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    const QString dpi = qEnvironmentVariable("QT_FONT_DPI");
    const QString anyNumber = QStringLiteral("a number without control characters");
    for (const auto &[name, value] :
         {std::pair{"QT_SCALE_FACTOR", &scale}, std::pair{"QT_SCREEN_SCALE_FACTORS", &screens},
          std::pair{"QT_FONT_DPI", &dpi}, std::pair{"Xft.dpi", &xftDpi}}) {
        if (holdsControls(*value))
            fail(name, *value, anyNumber);
    }
    if (!scale.isEmpty() && !isSaneScale(scale))
        fail("QT_SCALE_FACTOR", scale, QStringLiteral("a number from 0.25 to 8, such as 1.5"));
    if (!screens.isEmpty() && !isSaneScreenList(screens))
        fail("QT_SCREEN_SCALE_FACTORS", screens,
             QStringLiteral("numbers from 0.25 to 8 separated by ';', each alone or after a screen's name and '=', "
                            "such as 1;2 or HDMI-1=1.5"));
    if (!dpi.isEmpty() && !isSaneFontDpi(dpi))
        fail("QT_FONT_DPI", dpi, QStringLiteral("a whole number of dots per inch from 24 to 768, such as 120"));

    // Qt's X11 plugin takes Xft.dpi for the screen's resolution where it is a
    // whole number above 0 and QT_FONT_DPI does not override it; the window
    // is then scaled by its share of 96, unless QT_SCREEN_SCALE_FACTORS gives
    // the screen's factor. Anything else Qt leaves aside, and so does this.
    bool xftTaken = false;
    const int xft = xftDpi.trimmed().toInt(&xftTaken);
    xftTaken = xftTaken && xft > 0 && dpi.isEmpty();
    if (xftTaken && !isSaneFontDpi(xftDpi))
        fail("Xft.dpi", xftDpi,
             QStringLiteral("a whole number of dots per inch from 24 to 768 in the X resources (xrdb), such as 120"));

    // Qt multiplies them: the window by the scale and the screen's factor, its
    // text by the font resolution's share of 96 on top. Each sane alone, they
    // must be sane together too.
    QStringList set;
    for (const auto &[name, value] :
         {std::pair{"QT_SCALE_FACTOR", &scale}, std::pair{"QT_SCREEN_SCALE_FACTORS", &screens},
          std::pair{"QT_FONT_DPI", &dpi}, std::pair{"Xft.dpi", &xftDpi}}) {
        if (!value->isEmpty() && (value != &xftDpi || xftTaken))
            set.append(QStringLiteral("%1=%2").arg(QLatin1StringView(name), *value));
    }
    const double scaleFactor = scale.isEmpty() ? 1 : scale.toDouble();
    const double fontFactor = dpi.isEmpty() ? 1 : dpi.trimmed().toInt(nullptr, 0) / 96.0;
    const double xftFactor = xftTaken && screens.isEmpty() ? xft / 96.0 : 1;
    for (const QList<double> factors = screenFactors(screens); const double screenFactor : factors) {
        const double window = scaleFactor * screenFactor * xftFactor;
        const double text = window * fontFactor;
        const auto shown = [](double factor) {
            return factor >= ScaleSettingsCheck::SmallestScale && factor <= ScaleSettingsCheck::LargestScale;
        };
        if (!shown(window) || !shown(text))
            say(QStringLiteral("pimarok: %1 together scale the window %2 times and its text %3 times, where a "
                               "quarter to eight times can be shown: lower or raise one of them, or unset it.\n")
                    .arg(set.join(QStringLiteral(" with ")))
                    .arg(window)
                    .arg(text));
    }
}

#if defined(PIMAROK_XCB) && QT_CONFIG(xcb)
// The value of the last Xft.dpi line of the resources, as Qt's X11 plugin
// reads them from a screen's root window; a null string where there is none.
QString xftDpiResource(const QByteArray &resources)
{
    QString value;
    for (const QList<QByteArray> lines = resources.split('\n'); const QByteArray &line : lines) {
        if (line.startsWith("Xft.dpi:\t"))
            value = QString::fromLatin1(line.sliced(9));
    }
    return value;
}
#endif

} // namespace

void ScaleSettingsCheck::run() { judge(QString()); }

void ScaleSettingsCheck::runWithX11Resources()
{
#if defined(PIMAROK_XCB) && QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem; xcb_screen_next(&roots)) {
        // Read as Qt reads it, in parts of 32 KiB; more than a megabyte of
        // resources is no desktop's.
        QByteArray resources;
        for (uint32_t offset = 0; offset < (1U << 20); offset += 32768) {
            xcb_get_property_reply_t *reply
                = xcb_get_property_reply(connection,
                                         xcb_get_property(connection, false, roots.data->root,
                                                          XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, offset / 4, 8192),
                                         nullptr);
            if (!reply)
                break;
            const int length = xcb_get_property_value_length(reply);
            resources.append(static_cast<const char *>(xcb_get_property_value(reply)), length);
            const bool more = reply->bytes_after > 0 && length > 0;
            std::free(reply);
            if (!more)
                break;
        }
        judge(xftDpiResource(resources));
    }
#endif
}

} // namespace pimarok
