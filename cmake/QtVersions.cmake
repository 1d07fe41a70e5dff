# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# The Qt versions this program has been built and tested with. Every
# workaround of a Qt fault is compiled only for the versions that have it
# (QT_VERSION_CHECK at the workaround and where it is used), as measured on
# these; a Qt outside them is built all the same, but the build says so, since
# no gate has been measured against it.
set(PIMAROK_QT_TRIED_VERSIONS 6.4 6.8 6.11)

string(REGEX MATCH "^[0-9]+\\.[0-9]+" pimarok_qt_minor "${Qt6_VERSION}")
if(NOT pimarok_qt_minor IN_LIST PIMAROK_QT_TRIED_VERSIONS)
    list(JOIN PIMAROK_QT_TRIED_VERSIONS ", " pimarok_qt_tried)
    message(WARNING "Qt ${Qt6_VERSION} has not been tried with this program (it has been with Qt "
        "${pimarok_qt_tried}): its workarounds of Qt faults follow the nearest version tried, "
        "unmeasured on this one.")
endif()
