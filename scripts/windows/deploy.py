#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""Lays out the folder a Windows user runs: the program, the Qt libraries and
plugins it loads, and the MinGW-w64 runtime libraries they import, found by
following the import tables, all stripped; Qt's Bulgarian translation; and
the licences of all of them.

    deploy.py PROGRAM.exe QT_DIR FOLDER
"""

import pathlib
import re
import shutil
import subprocess
import sys

TRIPLET = "x86_64-w64-mingw32"
# Plugins Qt loads by name at run time, so no import table names them: the
# Windows platform and the Vista style, Windows' own look.
PLUGINS = ("platforms/qwindows.dll", "styles/qwindowsvistastyle.dll")
# Qt's own words (the edits' context menus) in Bulgarian: the translation of
# Qt's base module from Debian's qt6-translations-l10n on the building machine,
# of the same Qt release as the host's Qt tools the build uses. It goes into
# translations/, where Qt's translations path points: a Qt6Core.dll beside the
# program, with no import library in a lib/ above it, takes its own folder for
# Qt's prefix.
HOST_TRANSLATIONS = pathlib.Path("/usr/share/qt6/translations")
TRANSLATIONS = ("qtbase_bg.qm",)


def imports(binary):
    """The names of the DLLs a PE file imports."""
    dump = subprocess.run([f"{TRIPLET}-objdump", "-p", str(binary)], check=True,
                          capture_output=True, text=True).stdout
    return re.findall(r"DLL Name: (\S+)", dump)


def search_path(qt_dir):
    compiler = subprocess.run([f"{TRIPLET}-g++-posix", "-print-libgcc-file-name"], check=True,
                              capture_output=True, text=True).stdout.strip()
    return [qt_dir / "bin", pathlib.Path(compiler).parent, pathlib.Path(f"/usr/{TRIPLET}/lib")]


def deploy(program, qt_dir, folder):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    places = search_path(qt_dir)
    wanted = [(program, folder / program.name)]
    wanted += [(qt_dir / "plugins" / plugin, folder / plugin) for plugin in PLUGINS]
    done = set()
    sources = []
    while wanted:
        source, target = wanted.pop()
        if target.name.lower() in done:
            continue
        done.add(target.name.lower())
        sources.append(source.resolve())
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, target)
        subprocess.run([f"{TRIPLET}-strip", "--strip-unneeded", str(target)], check=True)
        for name in imports(source):
            found = next((place / name for place in places if (place / name).is_file()), None)
            # What is found nowhere here is Windows' own (KERNEL32.dll and the like).
            if found is not None:
                wanted.append((found, folder / name))
    sources += add_translations(folder)
    add_licences(folder, sources, qt_dir.resolve())
    return sorted(path.relative_to(folder) for path in folder.rglob("*") if path.is_file())


def add_translations(folder):
    """Qt's translations in the folder's translations/; gives the files taken."""
    (folder / "translations").mkdir()
    taken = []
    for name in TRANSLATIONS:
        source = HOST_TRANSLATIONS / name
        if not source.is_file():
            sys.exit(f"deploy: {source} is missing: install qt6-translations-l10n")
        shutil.copyfile(source, folder / "translations" / name)
        taken.append(source.resolve())
    return taken


def add_licences(folder, sources, qt_dir):
    """The program's licence, and the Debian copyright file of each package
    whose files the folder holds: Qt's (the qt6-base source's, as the host's
    libqt6core6 carries it), its translations' and the MinGW-w64 runtime's."""
    root = pathlib.Path(__file__).resolve().parents[2]
    shutil.copyfile(root / "LICENSE", folder / "LICENSE.txt")
    packages = {"libqt6core6"} if any(qt_dir in source.parents for source in sources) else set()
    others = [str(source) for source in sources if str(source).startswith("/usr/")]
    if others:
        owners = subprocess.run(["dpkg-query", "-S", *others], check=True, capture_output=True, text=True).stdout
        packages |= {line.split(":")[0] for line in owners.splitlines()}
    (folder / "licenses").mkdir()
    for package in sorted(packages):
        shutil.copyfile(pathlib.Path("/usr/share/doc") / package / "copyright",
                        folder / "licenses" / f"{package}.txt")


def main():
    program, qt_dir, folder = (pathlib.Path(argument) for argument in sys.argv[1:4])
    files = deploy(program, qt_dir, folder)
    size = sum((folder / name).stat().st_size for name in files)
    print(f"deploy: {len(files)} files, {size / 1e6:.1f} MB in {folder}")


if __name__ == "__main__":
    main()
