#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""Packs the Windows program folder for a Windows user: a portable zip (the
folder as it is, run from anywhere) and an installer made with NSIS.

    package.py FOLDER VERSION OUTPUT_DIR
"""

import pathlib
import subprocess
import sys
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "icons"))
sys.dont_write_bytecode = True
import make_icon  # noqa: E402  (the icon's own drawing, for the installer's picture)


def windows_path(relative):
    return str(relative).replace("/", "\\")


def make_zip(folder, archive):
    """The folder under its own name, files in a fixed order."""
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as packed:
        for path in sorted(folder.rglob("*")):
            if path.is_file():
                packed.write(path, pathlib.Path(folder.name) / path.relative_to(folder))


def file_lists(folder, install, uninstall):
    """NSIS lines that install each file of the folder, and remove each one and
    then each subfolder, deepest first."""
    files = sorted(path.relative_to(folder) for path in folder.rglob("*") if path.is_file())
    folders = sorted({parent for name in files for parent in name.parents if str(parent) != "."},
                     key=lambda name: len(name.parts), reverse=True)
    lines = []
    for place in sorted({name.parent for name in files}):
        lines.append(f'SetOutPath "$INSTDIR\\{windows_path(place)}"' if str(place) != "."
                     else 'SetOutPath "$INSTDIR"')
        lines += [f'File "{folder / name}"' for name in files if name.parent == place]
    lines.append('SetOutPath "$INSTDIR"')
    install.write_text("\n".join(lines) + "\n", encoding="utf-8")
    removal = [f'Delete "$INSTDIR\\{windows_path(name)}"' for name in files]
    removal += [f'RMDir "$INSTDIR\\{windows_path(name)}"' for name in folders]
    uninstall.write_text("\n".join(removal) + "\n", encoding="utf-8")


def main():
    folder, version, output = pathlib.Path(sys.argv[1]).resolve(), sys.argv[2], pathlib.Path(sys.argv[3]).resolve()
    for old in output.glob("pimarok-*-windows-x64*"):
        old.unlink()
    archive = output / f"pimarok-{version}-windows-x64.zip"
    make_zip(folder, archive)
    installer = output / f"pimarok-{version}-windows-x64-setup.exe"
    size_kb = sum(path.stat().st_size for path in folder.rglob("*") if path.is_file()) // 1024
    with tempfile.TemporaryDirectory() as work:
        install, uninstall = pathlib.Path(work) / "install.nsh", pathlib.Path(work) / "uninstall.nsh"
        file_lists(folder, install, uninstall)
        wizard = pathlib.Path(work) / "wizard.bmp"
        wizard.write_bytes(make_icon.wizard_bitmap())
        subprocess.run(["makensis", "-V2", "-INPUTCHARSET", "UTF8",
                        f"-DVERSION={version}", f"-DOUTPUT={installer}", f"-DSIZE_KB={size_kb}",
                        f"-DICON={ROOT / 'icons' / 'pimarok.ico'}", f"-DWIZARD_BITMAP={wizard}",
                        f"-DLICENSE_FILE={ROOT / 'LICENSE'}",
                        f"-DFILES_INSTALL={install}", f"-DFILES_UNINSTALL={uninstall}",
                        str(ROOT / "packaging" / "windows" / "pimarok.nsi")], check=True)
    for made in (archive, installer):
        print(f"package: {made.name}, {made.stat().st_size / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
