#pragma once

// The window's design: places and sizes in twips (1/1440 inch, 15 to a pixel
// at 96 dpi), colours and texts of every designed control.

#include "rgb_colour.h"

#include <QRect>
#include <QString>

#include <cmath>

struct TwipsRect
{
    int left;
    int top;
    int width;
    int height;
};

// Twips become Qt's logical pixels at 15 twips a pixel; Qt's high-DPI scaling
// takes them on to device pixels. A position that is not a whole pixel (the
// cells' Left of 240 + 295 x i) is rounded to the nearest pixel, each on its
// own, so no error builds up along the row; sizes are never rounded, as every
// designed size is a whole number of pixels.
inline constexpr double TwipsPerPixel = 15.0;

inline int twipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

inline QRect pixelRect(TwipsRect r)
{
    return {twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height)};
}

// Where a twips position falls on a screen of `ratio` device pixels to a
// logical pixel: the nearest device pixel edge, a half going right or down.
// Every edge of a rectangle is mapped on its own, so a width or a gap is off
// by less than a pixel wherever it lies, and equal gaps differ by at most one.
// The small allowance keeps a ratio that is not exact in binary (1.1) from
// turning an exact half into a round-down.
inline int twipsToDevicePixels(int twips, double ratio)
{
    return int(std::floor(twips * ratio / TwipsPerPixel + 0.5 + 1e-9));
}

inline QRect deviceRect(TwipsRect r, double ratio)
{
    const int left = twipsToDevicePixels(r.left, ratio);
    const int top = twipsToDevicePixels(r.top, ratio);
    return {left, top, twipsToDevicePixels(r.left + r.width, ratio) - left,
            twipsToDevicePixels(r.top + r.height, ratio) - top};
}

namespace WindowDesign {

inline constexpr int ClientWidth = 7860;
inline constexpr int ClientHeight = 5175;
inline constexpr RgbColour Background{192, 192, 255};
inline constexpr RgbColour HeadingColour{255, 192, 128};
inline constexpr RgbColour EnterButtonColour{128, 255, 128};
inline constexpr RgbColour ClearButtonColour{255, 0, 0};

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
