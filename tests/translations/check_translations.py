"""Checks that each translation covers every text the program writes, and keeps its placeholders.

lupdate gathers the texts of the sources into a scratch copy of each .ts file, as the build's
update_translations does; a text that is new, or whose translation is missing, is reported.
A translation must use the same %1 ... %9 placeholders as its source (QString::arg fills the
lowest one first, so one left out shifts every value after it) and keep %n in plural forms.
"""

import argparse
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

# The folders of the program's code: every layer above the engine.
LAYERS = ("runtime", "explorer", "copy_window", "rop_window", "app")
PLACEHOLDER = re.compile(r"%(\d|n)")


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text or "")))


def check(ts_path, arguments):
    scratch = Path(arguments.scratch)
    scratch.mkdir(parents=True, exist_ok=True)
    copy = scratch / Path(ts_path).name
    shutil.copyfile(ts_path, copy)
    # The include roots let lupdate resolve the classes that give messages their contexts.
    includes = [f"-I{root}" for root in sorted(Path(arguments.include).iterdir())]
    folders = [layer for layer in LAYERS if (Path(arguments.sources) / layer).is_dir()]
    subprocess.run([arguments.lupdate, "-silent", "-no-obsolete", "-locations", "none",
                    *includes, *folders, "-ts", str(copy)],
                   cwd=arguments.sources, check=True, timeout=90)
    problems = []
    for context in ET.parse(copy).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            where = f"{name}: {source!r}"
            if translation is None or translation.get("type") in ("unfinished", "vanished"):
                problems.append(f"not translated: {where}")
                continue
            forms = [f.text for f in translation.iter("numerusform")] or [translation.text]
            for form in forms:
                if not form:
                    problems.append(f"empty translation: {where}")
                elif placeholders(form) != placeholders(source):
                    problems.append(f"placeholders {placeholders(form)} instead of "
                                    f"{placeholders(source)}: {where} -> {form!r}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--sources", required=True, help="the source tree")
    parser.add_argument("--include", required=True, help="the build's folder of include roots")
    parser.add_argument("--scratch", required=True, help="a folder for the scratch copies")
    parser.add_argument("ts_files", nargs="+")
    arguments = parser.parse_args()
    failed = False
    for ts_path in arguments.ts_files:
        problems = check(ts_path, arguments)
        for problem in problems:
            print(f"{Path(ts_path).name}: {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
