#!/usr/bin/env python3
"""Every window catalogue is finished: lupdate, run over the window's sources
as the build's update_translations target runs it, but into a copy, leaves
no message of any catalogue unfinished, empty or vanished. A text added to
the sources (a caption, a gas or filter type of the core's tables) and not
yet translated in a catalogue fails here, for every catalogue present.

  translations_test.py LUPDATE CATALOGUE_DIR -- SOURCE... -- LUPDATE_OPTION...
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def main(argv):
    lupdate, folder = argv[1], argv[2]
    rest = argv[3:]
    first = rest.index("--")
    second = rest.index("--", first + 1)
    sources, options = rest[first + 1:second], rest[second + 1:]
    catalogues = sorted(glob.glob(os.path.join(folder, "tervalo_*.ts")))
    if not catalogues:
        print("no catalogue in", folder)
        return 1
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        for catalogue in catalogues:
            copy = os.path.join(scratch, os.path.basename(catalogue))
            shutil.copyfile(catalogue, copy)
            done = subprocess.run([lupdate, *options, *sources, "-ts", copy], capture_output=True, text=True)
            if done.returncode != 0:
                faults.append(f"{catalogue}: lupdate failed: {done.stderr}")
                continue
            name = os.path.basename(catalogue)
            for context in ElementTree.parse(copy).getroot().iter("context"):
                context_name = context.findtext("name")
                for message in context.iter("message"):
                    source = message.findtext("source")
                    translation = message.find("translation")
                    kind = translation.get("type") if translation is not None else "missing"
                    text = "".join(translation.itertext()) if translation is not None else ""
                    if kind in ("unfinished", "vanished", "obsolete", "missing"):
                        faults.append(f"{name}: {context_name} '{source}': translation {kind}")
                    elif not text.strip():
                        faults.append(f"{name}: {context_name} '{source}': translation empty")
    for fault in faults:
        print(fault)
    print(f"{len(catalogues)} catalogues, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
