// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace pimarok {

// Makes Qt use this program's own accessible interfaces where Qt's stock ones
// tell a screen reader something wrong. Safe to call more than once. Only the
// factory is registered here; the interfaces themselves are created when an
// assistive technology first asks for an object.
void installAccessibleInterfaces();

} // namespace pimarok
