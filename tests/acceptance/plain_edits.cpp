// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// A plain Qt window with a line edit and a read-only plain text edit, as any
// Qt program has them: no font of its own, Qt's Bulgarian translation loaded
// the usual way. The menus test compares the program's context menus with
// the ones Qt shows here.
//
//     plain_edits [TRANSLATIONS_DIR]
//
// TRANSLATIONS_DIR: where qtbase_bg.qm is; Qt's own translations folder when
// left out. Ends with 1 when the translation is not there.

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTranslator>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString folder
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QTranslator translator;
    if (!translator.load(QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("qtbase"), QStringLiteral("_"),
                         folder)) {
        std::fprintf(stderr, "plain_edits: no qtbase_bg.qm in %s\n", qPrintable(folder));
        return 1;
    }
    QCoreApplication::installTranslator(&translator);

    QWidget window;
    window.setWindowTitle(QStringLiteral("plain edits"));
    window.setFixedSize(320, 180);
    auto *line = new QLineEdit(&window);
    line->setGeometry(10, 10, 300, 30);
    auto *text = new QPlainTextEdit(&window);
    text->setGeometry(10, 60, 300, 110);
    text->setPlainText(QStringLiteral("Пимарок"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    window.show();
    line->setFocus();
    return QApplication::exec();
}
