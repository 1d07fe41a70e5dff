// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// A plain Qt window with a line edit and a read-only plain text edit, as any
// Qt program has them: no font of its own, Qt's Bulgarian translation loaded
// the usual way, from Qt's translations folder (on Windows, run from a copy
// of the program's folder, that folder's translations/). The menus tests
// compare the program's context menus with the ones Qt shows here. Ends with
// 1 when the translation is not there.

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
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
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
    // Beside the program's window, which takes the screen's top left corner.
    window.move(600, 100);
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
