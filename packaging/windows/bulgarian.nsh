; SPDX-FileCopyrightText: 2026 Pimarok developers
;
; SPDX-License-Identifier: MIT
;
; The installer's and the uninstaller's words, ours: NSIS's stock Bulgarian
; has slips (a missing "с" and commas, "изтрита" for a program that is
; masculine, "прекратено" without "е", "инсталационния" as a subject) and
; straight quotes. Every text that the pages we use show is set here, in
; one voice, with Bulgarian quotation marks and the program's name.
;
; Included twice by pimarok.nsi: before MUI_LANGUAGE, where the Modern UI's
; texts are defines that its language file fills only where unset; and
; after it (BULGARIAN_NLF), where NSIS's own texts are language strings of
; the loaded language and are set again.

!ifndef BULGARIAN_NLF

; The licence page.
!define MUI_TEXT_LICENSE_TITLE "Лицензионно споразумение"
!define MUI_TEXT_LICENSE_SUBTITLE "Моля, запознайте се с лицензионното споразумение, преди да продължите."
!define MUI_INNERTEXT_LICENSE_TOP "Натиснете „Page Down“, за да видите останалата част от споразумението."
!define MUI_INNERTEXT_LICENSE_BOTTOM "Ако приемате условията на споразумението, натиснете „Приемам“, за да продължите. Без тях ${NAME} не може да бъде инсталиран."

; The folder page.
!define MUI_TEXT_DIRECTORY_TITLE "Избор на папка"
!define MUI_TEXT_DIRECTORY_SUBTITLE "Изберете папката, в която да бъде инсталиран ${NAME}."

; The files being installed.
!define MUI_TEXT_INSTALLING_TITLE "Инсталиране"
!define MUI_TEXT_INSTALLING_SUBTITLE "Моля, изчакайте, докато ${NAME} се инсталира."
!define MUI_TEXT_FINISH_TITLE "Инсталирането завърши"
!define MUI_TEXT_FINISH_SUBTITLE "Инсталирането завърши успешно."
!define MUI_TEXT_ABORT_TITLE "Инсталирането е прекратено"
!define MUI_TEXT_ABORT_SUBTITLE "Инсталирането не завърши."

; The last page.
!define MUI_TEXT_FINISH_INFO_TITLE "${NAME} е инсталиран"
!define MUI_TEXT_FINISH_INFO_TEXT "${NAME} е инсталиран на вашия компютър и е в менюто „Старт“.$\r$\n$\r$\nНатиснете „Край“, за да затворите съветника."
!define MUI_TEXT_FINISH_RUN "Стартирай ${NAME}"
!define MUI_BUTTONTEXT_FINISH "&Край"
!define MUI_TEXT_ABORTWARNING "Наистина ли искате да прекратите инсталирането на ${NAME}?"

; The uninstaller.
!define MUI_UNTEXT_CONFIRM_TITLE "Изтриване на ${NAME}"
!define MUI_UNTEXT_CONFIRM_SUBTITLE "Изтриване на ${NAME} от вашия компютър."
!define MUI_UNTEXT_UNINSTALLING_TITLE "Изтриване"
!define MUI_UNTEXT_UNINSTALLING_SUBTITLE "Моля, изчакайте, докато ${NAME} се изтрие."
!define MUI_UNTEXT_FINISH_TITLE "Изтриването завърши"
!define MUI_UNTEXT_FINISH_SUBTITLE "${NAME} е изтрит от вашия компютър."
!define MUI_UNTEXT_ABORT_TITLE "Изтриването е прекратено"
!define MUI_UNTEXT_ABORT_SUBTITLE "Изтриването не завърши."

!else

; The window's title and buttons.
LangString ^SetupCaption ${LANG_BULGARIAN} "Инсталиране на ${NAME}"
LangString ^UninstallCaption ${LANG_BULGARIAN} "Изтриване на ${NAME}"
LangString ^BackBtn ${LANG_BULGARIAN} "< &Назад"
LangString ^NextBtn ${LANG_BULGARIAN} "Н&апред >"
LangString ^AgreeBtn ${LANG_BULGARIAN} "&Приемам"
LangString ^InstallBtn ${LANG_BULGARIAN} "&Инсталирай"
LangString ^UninstallBtn ${LANG_BULGARIAN} "&Изтрий"
LangString ^CancelBtn ${LANG_BULGARIAN} "Отказ"
LangString ^CloseBtn ${LANG_BULGARIAN} "&Затвори"
LangString ^BrowseBtn ${LANG_BULGARIAN} "П&реглед…"
LangString ^ShowDetailsBtn ${LANG_BULGARIAN} "&Подробности"
LangString ^ClickNext ${LANG_BULGARIAN} "Натиснете „Напред“, за да продължите."
LangString ^ClickInstall ${LANG_BULGARIAN} "Натиснете „Инсталирай“, за да започне инсталирането."
LangString ^ClickUninstall ${LANG_BULGARIAN} "Натиснете „Изтрий“, за да започне изтриването."

; The folder page.
LangString ^DirText ${LANG_BULGARIAN} "${NAME} ще бъде инсталиран в тази папка. За да изберете друга, натиснете „Преглед“. $_CLICK"
LangString ^DirSubText ${LANG_BULGARIAN} "Папка"
LangString ^DirBrowseText ${LANG_BULGARIAN} "Изберете папката, в която да бъде инсталиран ${NAME}:"
LangString ^SpaceAvailable ${LANG_BULGARIAN} "Свободно място: "
LangString ^SpaceRequired ${LANG_BULGARIAN} "Нужно място: "
; Sizes read "118.0 КБ", "11.1 ГБ".
LangString ^Giga ${LANG_BULGARIAN} " Г"

; The uninstaller's first page.
LangString ^UninstallingText ${LANG_BULGARIAN} "${NAME} ще бъде изтрит от тази папка. $_CLICK"
LangString ^UninstallingSubText ${LANG_BULGARIAN} "Изтриване от:"

; What the list of details and the error boxes say.
LangString ^Completed ${LANG_BULGARIAN} "Готово"
LangString ^OutputFolder ${LANG_BULGARIAN} "Папка: "
LangString ^Extract ${LANG_BULGARIAN} "Копиране: "
LangString ^CreateShortcut ${LANG_BULGARIAN} "Пряк път: "
LangString ^CreatedUninstaller ${LANG_BULGARIAN} "Програма за изтриване: "
LangString ^Delete ${LANG_BULGARIAN} "Изтриване: "
LangString ^RemoveFolder ${LANG_BULGARIAN} "Изтриване на папка: "
; The error boxes' buttons are Windows' own, in Windows' words: not named here.
LangString ^FileError ${LANG_BULGARIAN} "Файлът не може да бъде записан:$\r$\n$\r$\n$0$\r$\n$\r$\nМожете да прекратите инсталирането, да опитате отново или да продължите без този файл."
LangString ^FileError_NoIgnore ${LANG_BULGARIAN} "Файлът не може да бъде записан:$\r$\n$\r$\n$0$\r$\n$\r$\nМожете да опитате отново или да прекратите инсталирането."
LangString ^ErrorDecompressing ${LANG_BULGARIAN} "Данните не могат да бъдат разкомпресирани: инсталационният файл е повреден."
LangString ^InvalidOpcode ${LANG_BULGARIAN} "Инсталационният файл е повреден: непозната команда."

!endif
