// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The window's design: places and sizes in twips, colours and texts of every
// designed control.

#include "rgb_colour.h"
#include "twips.h"

#include <QString>
#include <QStringList>

namespace pimarok {

namespace WindowDesign {

inline constexpr int ClientWidth = 7860;
inline constexpr int ClientHeight = 5175;
inline constexpr RgbColour Background{192, 192, 255};
inline constexpr RgbColour HeadingColour{255, 192, 128};
inline constexpr RgbColour EnterButtonColour{128, 255, 128};
inline constexpr RgbColour ClearButtonColour{255, 0, 0};
// The text (and the cells' borders) on every designed colour: the design's
// platform draws window and button text in black and a disabled control's
// text in grey, whatever the desktop's theme. Black is also what Qt's own
// default palette gives, so under the default theme nothing changes.
inline constexpr RgbColour DesignText{0, 0, 0};
inline constexpr RgbColour DesignDisabledText{128, 128, 128};

inline constexpr TwipsRect ClearButton{5040, 2040, 1575, 375};  // Command1(1)
inline constexpr TwipsRect EnterButton{2040, 2040, 1575, 375};  // Command1(0)
inline constexpr TwipsRect EntryBox{2040, 1440, 4575, 405};     // Text2
inline constexpr TwipsRect PositionList{960, 1440, 855, 915};   // List1
inline constexpr TwipsRect StatementBox{240, 2520, 7455, 2535}; // Text1(0)
inline constexpr TwipsRect EntryHeading{2040, 1080, 4575, 375}; // Label1(2)
inline constexpr TwipsRect FirstCell{240, 480, 255, 375};       // Label2(0)
inline constexpr TwipsRect ListHeading{960, 1080, 855, 375};    // Label1(1)
inline constexpr TwipsRect Title{1320, 0, 4575, 375};           // Label1(0)

// Cells are this far apart, edge to edge.
inline constexpr int CellGap = 40;
// The entries the list holds in the design, before start-up replaces them.
inline constexpr int DesignedListEntries = 20;

inline const QString FontFamily = QStringLiteral("Times New Roman");
// Where Times New Roman is missing (plain Wine, a Linux without fontconfig's
// alias for it), a family of the same metrics keeps the designed layout:
// three entries in the list, eight lines of the statement.
inline const QStringList FontFamilies{FontFamily, QStringLiteral("Liberation Serif")};
inline constexpr int FontPointSize = 12;

inline const QString CaptionTitle = QStringLiteral("ЗИВ - буква в определена позиция");
inline const QString EnterText = QStringLiteral("Въведи");
inline const QString ClearText = QStringLiteral("Чисти");
inline const QString TitleText = QStringLiteral("Пимарок");
inline const QString ListHeadingText = QStringLiteral("Начало");
inline const QString EntryHeadingText = QStringLiteral("Съдържание на бележката");

// The task statement: six lines, each ending in CR LF.
inline const QString StatementText
    = QStringLiteral("В едно семейство използвали въртележка за да си оставят бележки. В горната си част "
                     "въртележката представлява колело, на което могат да се залепват разноцветни бележки.\r\n"
                     "Да се реализира проект, представящ междупредметни връзки ЗИВ (Български език и "
                     "литература) и Информатика.\r\n"
                     "Тема на проекта: Пимарок.\r\n"
                     "Потребителят избира начална позиция на текста от листово поле. Началната позиция е от "
                     "интервала [1..25]. Въвежда (в текстово поле) съдържание на бележката - набор от букви, "
                     "цифри, интервали и препинателни знаци. Общият брой въвеждани символи в бележката е под 20.\r\n"
                     "Проектът извежда като разноцветен текст въведеното съобщение в бележката. Всеки символ се "
                     "извежда в отделно поле. Извежданият символ интервал не променя цвета на съответното поле. "
                     "Ако съобщението е прекалено дълго, то оставащата му част му продължава да се извежда от "
                     "първото поле - реализация на въртележка.\r\n"
                     "Цветът на всяко ново съобщение е различен и покрива съдържанието от предходните съобщения.\r\n");

} // namespace WindowDesign

} // namespace pimarok
