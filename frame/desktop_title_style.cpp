// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "desktop_title_style.h"

#include <QFontDatabase>
#include <QProcess>
#include <QStringList>

#include <array>
#include <utility>

namespace pimarok {

namespace {

// The toolkit's own client-side bar's height, and that of GTK 4's header bar
// under Adwaita, which GNOME's windows have (GTK 3's adds a pixel of border):
// measured on GNOME 43 and 48.
constexpr int ToolkitBarHeight = 30;
constexpr int GtkHeaderBarHeight = 46;
// How long GNOME's settings are waited for at start-up.
constexpr int SettingsWaitMs = 2000;

bool onGnome()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    return desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive);
}

// A GSettings key through GNOME's own command-line tool, which reads whichever
// settings back end the session uses; its text form (strings in quotes).
QString gnomeSetting(const QString &schema, const QString &key)
{
    QProcess tool;
    tool.start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key}, QIODevice::ReadOnly);
    if (!tool.waitForFinished(SettingsWaitMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(SettingsWaitMs);
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString unquoted(QString value)
{
    if (value.size() >= 2 && value.front() == u'\'' && value.back() == u'\'')
        return value.mid(1, value.size() - 2);
    return {};
}

QFont gnomeTitleFont(const QFont &fallback)
{
    const QString wm = QStringLiteral("org.gnome.desktop.wm.preferences");
    if (gnomeSetting(wm, QStringLiteral("titlebar-uses-system-font")) != u"true")
        return fontFromPangoDescription(unquoted(gnomeSetting(wm, QStringLiteral("titlebar-font"))), fallback);
    // GNOME's default: the interface font, bold as GTK's header bars show titles.
    QFont font = fontFromPangoDescription(
        unquoted(gnomeSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("font-name"))), fallback);
    font.setBold(true);
    return font;
}

} // namespace

QFont fontFromPangoDescription(const QString &description, const QFont &fallback)
{
    QStringList words = description.split(u' ', Qt::SkipEmptyParts);
    bool sized = false;
    const double points = words.isEmpty() ? 0 : words.last().toDouble(&sized);
    if (!sized || points <= 0 || points > 200)
        return fallback;
    words.removeLast();
    QFont font = fallback;
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    static constexpr std::array<std::pair<const char *, QFont::Weight>, 11> weights{{
        {"Thin", QFont::Thin},
        {"Ultra-Light", QFont::ExtraLight},
        {"Light", QFont::Light},
        {"Book", QFont::Normal},
        {"Regular", QFont::Normal},
        {"Medium", QFont::Medium},
        {"Semi-Bold", QFont::DemiBold},
        {"Bold", QFont::Bold},
        {"Ultra-Bold", QFont::ExtraBold},
        {"Heavy", QFont::Black},
        {"Black", QFont::Black},
    }};
    bool styled = true;
    while (styled && words.size() > 1) {
        styled = false;
        const QString &word = words.last();
        if (word.compare(u"Italic", Qt::CaseInsensitive) == 0 || word.compare(u"Oblique", Qt::CaseInsensitive) == 0) {
            font.setItalic(true);
            styled = true;
        }
        for (const auto &[name, weight] : weights)
            if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                font.setWeight(weight);
                styled = true;
            }
        if (styled)
            words.removeLast();
    }
    const QString families = words.join(u' ');
    QStringList named;
    const QStringList listed = families.split(u',', Qt::SkipEmptyParts);
    for (const QString &family : listed)
        if (!family.trimmed().isEmpty())
            named.append(family.trimmed());
    if (!named.isEmpty())
        font.setFamilies(named);
    return font;
}

DesktopTitleStyle DesktopTitleStyle::current()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (onGnome())
        return {gnomeTitleFont(font), GtkHeaderBarHeight};
    return {font, ToolkitBarHeight};
}

} // namespace pimarok
