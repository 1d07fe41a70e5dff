# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The folders' dependencies run one way, and the README says which they are.

The README's layout table names, for each folder, the folders its targets
link; CMake wrote down which they link in fact. Both must agree, and each
folder may link only folders that come above it in the table.
"""

import re
import sys


def table_links(readme):
    """The layout table's folders in order, each with the folders it links."""
    rows = []
    in_table = False
    for line in readme.splitlines():
        if line.startswith("| folder | links |"):
            in_table = True
            continue
        if in_table and not line.startswith("|"):
            break
        if not in_table or line.startswith("|---"):
            continue
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        folder = re.fullmatch(r"`([a-z_]+)/`", cells[0])
        if folder:
            links = set(re.findall(r"`([a-z_]+)`", cells[1]))
            rows.append((folder.group(1), links))
    return rows


def built_links(text):
    result = {}
    for line in text.splitlines():
        room, _, links = line.partition(":")
        result[room.strip()] = set(links.split())
    return result


def main(readme_path, links_path):
    with open(readme_path, encoding="utf-8") as readme:
        table = table_links(readme.read())
    with open(links_path, encoding="utf-8") as links:
        built = built_links(links.read())
    faults = []
    if not table:
        faults.append("the README has no layout table with a links column")
    above = set()
    for folder, said in table:
        if folder in built:
            if built[folder] != said:
                faults.append(f"{folder}/: the README says it links {sorted(said)}, its targets link "
                              f"{sorted(built[folder])}")
            below = built[folder] - above
            if below:
                faults.append(f"{folder}/ links {sorted(below)}, which the table puts below it or not at all")
        elif said:
            faults.append(f"{folder}/: the README says it links {sorted(said)}, but it has no targets")
        above.add(folder)
    missing = set(built) - {folder for folder, _ in table}
    if missing:
        faults.append(f"folders with targets that the README's table leaves out: {sorted(missing)}")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(built)} folders link only folders above them, as the README says")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
